#pragma once
// Plays an input script on the running game, line by line, as a tester would with a finger:
// every touch and key goes through the engine's input queue, and a gesture runs the frames it
// takes (a tap: press, a frame, release, a frame). The run stops at the first line that
// fails: an expectation that does not hold, an object that is missing, hidden or covered, a
// plug or socket the board does not have, a dump that cannot be written, or a line left
// after the game quit. The failure reads "FILE:LINE: reason".
#include <string>

#include "game/autoplay/Finger.h"
#include "game/script/Script.h"
#include "game/script/ScriptTouch.h"

namespace engine {
class GameObject;
class HeadlessApp;
}  // namespace engine

class ScriptRunner {
 public:
  ScriptRunner(engine::HeadlessApp& app, const Script& script);

  // True when every line ran and every expectation held.
  bool Run();
  const std::string& failure() const { return failure_; }
  int linesRun() const { return linesRun_; }
  int expectationsHeld() const { return expectationsHeld_; }

 private:
  // Runs one line; empty, or why it failed.
  std::string Step(const ScriptCommand& command);
  std::string Point(const ScriptCommand& command);
  std::string TapObject(const ScriptCommand& command);
  std::string WaitFor(const ScriptCommand& command);
  std::string DragPlug(const ScriptCommand& command);
  std::string Expect(const ScriptCommand& command);
  std::string ExpectState(const ScriptCommand& command);
  // Empty when a tap on `object` would reach it now, else why not.
  std::string WhyNotTappable(const engine::GameObject& object) const;
  // Frames until `seconds` of real time passed or the game quit.
  void RunSeconds(double seconds);

  engine::HeadlessApp& app_;
  const Script& script_;
  Finger finger_;
  ScriptTouch touch_;
  std::string failure_;
  int linesRun_ = 0;
  int expectationsHeld_ = 0;
};
