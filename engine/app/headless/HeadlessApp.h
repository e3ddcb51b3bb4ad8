#pragma once
// The application without window or audio device, on a deterministic clock: every frame is
// exactly 1/targetFrameRate seconds long and runs as fast as the CPU allows, so real-time
// waits mean simulated unscaled time. It draws with the null renderer (which keeps each frame's
// record for tests) and plays into the null device, or into a WAV file (AppConfig).
// Tests and the headless program drive it.
#include <cstdint>

#include "engine/app/Application.h"

namespace engine {

class FrameDriver;

class HeadlessApp : public Application {
 public:
  explicit HeadlessApp(AppConfig config);

  double frameStep() const { return 1.0 / clock().targetFrameRate(); }
  void AdvanceFrame() { RunFrame(frameStep()); }
  void AdvanceFrames(int count);
  // Runs frames until at least `seconds` of real (unscaled) time have passed.
  void AdvanceSeconds(double seconds);
  // Runs frames until `done` holds or `maxSeconds` of real time passed; true when it held.
  template <class Predicate>
  bool AdvanceUntil(Predicate done, double maxSeconds) {
    const double end = clock().realTime() + maxSeconds;
    while (!done()) {
      if (clock().realTime() >= end) return false;
      AdvanceFrame();
    }
    return true;
  }
  // Plays `driver` to its end, a frame after each of its steps, and returns its exit status
  // (FrameDriver::Finish).
  int Drive(FrameDriver& driver);
};

}  // namespace engine
