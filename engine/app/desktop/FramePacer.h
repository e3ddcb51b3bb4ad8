#pragma once
// Frames of a window, paced by the wall clock: each frame is as long as the time since the last
// one began, and after presenting, the pacer sleeps until the next frame is due at the target
// frame rate (a swap that waits for the screen's refresh has usually waited that long already;
// without vsync, or with a screen faster than the target, the sleep caps the rate). A frame
// that ran late does not make the next ones hurry. A long stall reaches the game as one long
// frame, which the clock clamps (Clock::MaxGameDelta).
//
// A reproducible run (a driver, a replay, a recording) takes frames exactly 1/target long
// instead, as the headless clock does, and the pacer only keeps them to real time.
#include <chrono>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // The real length of the frame about to run. `fixed`: one frame step, whatever the wall
  // clock says. `now` is for tests.
  double BeginFrame(int targetFrameRate, bool fixed, Clock::time_point now = Clock::now());
  // After the frame was presented: how long to sleep before the next one (zero when it is due).
  Clock::duration Remaining(Clock::time_point now = Clock::now()) const;
  // Sleeps for Remaining.
  void Wait();
  // After a pause (minimised): the frame after it is one step long, not as long as the pause.
  void Resume() { resumed_ = true; }

 private:
  bool started_ = false;
  bool resumed_ = false;
  Clock::time_point last_{};  // when the last frame began
  Clock::time_point due_{};   // when the next frame is due
};

}  // namespace engine
