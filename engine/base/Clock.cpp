#include "engine/base/Clock.h"

#include <algorithm>

namespace engine {
namespace {
Clock* mainClock = nullptr;
// Sums of frame steps drift by a few ulps; a step is owed when within this much of due.
constexpr double StepTolerance = 1e-9;
}  // namespace

void Clock::BeginFrame(double realDelta) {
  realDelta_ = std::max(0.0, realDelta);
  realTime_ += realDelta_;
  gameDelta_ = std::min(realDelta_, MaxGameDelta) * timeScale_;
  gameTime_ += gameDelta_;
  ++frameCount_;
}

bool Clock::TakeFixedStep() {
  if (fixedTime_ + FixedStep > gameTime_ + StepTolerance) return false;
  fixedTime_ += FixedStep;
  return true;
}

Clock& Clock::Main() {
  static Clock fallback;
  return mainClock ? *mainClock : fallback;
}

void Clock::SetMain(Clock* clock) { mainClock = clock; }

}  // namespace engine
