#pragma once
// The clocks of one application. Real time is unscaled; game time runs at `timeScale` (0
// pauses it). The game clock owes fixed physics steps of FixedStep seconds, taken between input
// and Update. Long frames are clamped to MaxGameDelta of game time so a stall does not turn into
// a burst of physics steps.
#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr double FixedStep = 0.02;
  static constexpr double MaxGameDelta = 1.0 / 3.0;

  // Starts a frame that took `realDelta` seconds of real time.
  void BeginFrame(double realDelta);
  // True (and advances the fixed clock) while the game clock owes another fixed step.
  bool TakeFixedStep();

  double time() const { return gameTime_; }
  double deltaTime() const { return gameDelta_; }
  double realTime() const { return realTime_; }
  double realDeltaTime() const { return realDelta_; }
  double fixedTime() const { return fixedTime_; }
  std::uint64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }

  // The clock of the running application (set by Application), for code without one at hand.
  static Clock& Main();
  static void SetMain(Clock* clock);

 private:
  double gameTime_ = 0, gameDelta_ = 0;
  double realTime_ = 0, realDelta_ = 0;
  double fixedTime_ = 0;
  std::uint64_t frameCount_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = 60;
};

}  // namespace engine
