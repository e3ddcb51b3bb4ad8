#include "engine/app/desktop/FramePacer.h"

#include <thread>

namespace engine {

double FramePacer::BeginFrame(int targetFrameRate, bool fixed, Clock::time_point now) {
  const double step = 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60);
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
  double length = step;
  if (started_ && !resumed_ && !fixed) length = std::chrono::duration<double>(now - last_).count();
  // The next frame is due a period after this one was; one that begins late starts the count
  // again rather than being owed a catch-up.
  due_ = started_ && !resumed_ && now - due_ < period ? due_ + period : now + period;
  started_ = true;
  resumed_ = false;
  last_ = now;
  return length;
}

FramePacer::Clock::duration FramePacer::Remaining(Clock::time_point now) const {
  // Within half a millisecond of due is due: a sleep that short oversleeps more than it saves.
  if (!started_ || due_ - now < std::chrono::microseconds(500)) return Clock::duration::zero();
  return due_ - now;
}

void FramePacer::Wait() {
  const Clock::duration rest = Remaining();
  if (rest > Clock::duration::zero()) std::this_thread::sleep_for(rest);
}

}  // namespace engine
