#pragma once
// A monkey at the game: one seeded random command at a time, played on the game through its
// input queue and written down as a line of an input script that replays it exactly. It looks
// at the game before each choice, so it reaches every screen: it taps buttons that are shown,
// drags plugs (often onto a free socket of their colour, so boards get won), taps and drags at
// random points, presses the back key and other keys, waits, and switches the ad answers. Only
// the lines every script runner takes without failing are written: tap, press, move, release,
// key, frames and ads, at points of the canvas in its reference units.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class HeadlessApp;
}

namespace reliability {

class MonkeyPlayer {
 public:
  MonkeyPlayer(engine::HeadlessApp& app, std::uint64_t seed) : app_(app), random_(seed) {}

  // Plays one command and appends its lines to `lines`. A drag may be left held; the next
  // command may go on with it.
  void Step(std::vector<std::string>& lines);
  // Lets go of a held drag (for a check, which wants the finger up).
  void LiftFinger(std::vector<std::string>& lines);
  bool fingerDown() const { return held_.has_value(); }
  // Called after every frame the monkey runs, for watching what a check now and then misses.
  void OnEachFrame(std::function<void()> watch) { afterFrame_ = std::move(watch); }

  // How many commands of each kind were played.
  const std::map<std::string, long>& tally() const { return tally_; }

 private:
  // The points of the canvas, in its reference units, and the screen.
  std::optional<engine::Vec2> ToScreen(engine::Vec2 reference) const;
  std::optional<engine::Vec2> ToReference(engine::Vec2 screen) const;

  void Advance();
  void Pointer(const char* verb, engine::Vec2 reference, std::vector<std::string>& lines);
  void Frames(long count, std::vector<std::string>& lines);

  void TapButton(std::vector<std::string>& lines);
  void DragPlug(std::vector<std::string>& lines);
  void TapAnywhere(std::vector<std::string>& lines);
  void DragAnywhere(std::vector<std::string>& lines);
  void PressKey(std::vector<std::string>& lines);
  void Wait(std::vector<std::string>& lines);
  void SwitchAds(std::vector<std::string>& lines);

  engine::Vec2 RandomPoint();
  // Moves a held finger to `goal` in a few steps.
  void MoveTo(engine::Vec2 goal, std::vector<std::string>& lines);

  engine::HeadlessApp& app_;
  std::mt19937_64 random_;
  std::optional<engine::Vec2> held_;  // where a finger that is down is, in reference units
  std::map<std::string, long> tally_;
  std::function<void()> afterFrame_;
};

}  // namespace reliability
