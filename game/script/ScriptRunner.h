#pragma once
// Plays an input script on the running game, line by line, as a tester would with a finger:
// every touch and key goes through the engine's input queue, and a gesture takes the frames it
// takes (a tap: press, a frame, release, a frame). The run stops at the first line that
// fails: an expectation that does not hold, an object that is missing, hidden or covered, a
// plug or socket the board does not have, a dump or screenshot that cannot be written, or a
// line left after the game quit. The failure reads "FILE:LINE: reason".
//
// The runner is a frame driver (engine/app/FrameDriver.h): in each gap between frames it goes
// on with its line (the next event of a gesture, another frame of a wait) or, once that line
// is done, runs the lines that take no frames (expectations, dumps) up to the next one that
// does.
#include <string>

#include "engine/app/FrameDriver.h"
#include "game/autoplay/Finger.h"
#include "game/script/Script.h"
#include "game/script/ScriptTouch.h"

namespace engine {
class Application;
class GameObject;
}  // namespace engine

class ScriptRunner final : public engine::FrameDriver {
 public:
  ScriptRunner(engine::Application& app, const Script& script);

  // Plays one gap between frames; false once every line ran or one failed.
  bool Step() override;
  // 0 when every line ran and every expectation held, else 1 (the reason in failure()). A run
  // cut short before its last line fails, naming the line it was on.
  int Finish() override;
  const std::string& failure() const { return failure_; }
  int linesRun() const { return linesRun_; }
  int expectationsHeld() const { return expectationsHeld_; }

 private:
  // Where the line under way stands after a gap between frames.
  enum class Line { NeedsFrame, Done, Failed };

  // Goes on with `command`: its first gap when `started_` is false.
  Line Advance(const ScriptCommand& command);
  Line Gesture(const ScriptCommand& command);
  Line WaitFor(const ScriptCommand& command);
  Line Failed(std::string why);
  // Lines that take no frames: empty, or why the line failed.
  std::string TapObject(const ScriptCommand& command);
  std::string DragPlug(const ScriptCommand& command);
  std::string Expect(const ScriptCommand& command);
  std::string ExpectState(const ScriptCommand& command);
  // Empty when a tap on `object` would reach it now, else why not.
  std::string WhyNotTappable(const engine::GameObject& object) const;

  engine::Application& app_;
  const Script& script_;
  Finger finger_;
  ScriptTouch touch_;
  std::string failure_;
  int linesRun_ = 0;
  int expectationsHeld_ = 0;

  std::size_t next_ = 0;    // the line under way, or the next one
  bool started_ = false;    // the line under way had its first gap
  bool over_ = false;
  int quitAt_ = 0;          // the line the game quit during
  std::string why_;         // why the line under way failed
  double until_ = 0;        // wait, wait-for: the real time it ends at
  long framesLeft_ = 0;     // frames: frames still to run
};
