#include "engine/app/RunSchedule.h"

#include "engine/app/Application.h"
#include "engine/app/FrameDriver.h"

namespace engine {

RunSchedule::RunSchedule(Application& app, FrameDriver* driver, std::optional<long> frames, bool reproducible)
    : app_(app), driver_(driver), frames_(frames), reproducible_(reproducible) {}

bool RunSchedule::NextFrame() {
  if (over_) return false;
  if (driver_ && !driverDone_) {
    if (driver_->Step()) {
      ++framesRun_;
      return true;
    }
    FinishDriver();
    // Frames after a driver are for looking at where it left the game; not after a failure.
    if (status_ != 0) over_ = true;
    if (!frames_) frames_ = 0;
  }
  if (!over_ && app_.hasQuit()) over_ = true;
  if (!over_ && frames_ && budgetRun_ >= *frames_) over_ = true;
  if (over_) return false;
  ++budgetRun_;
  ++framesRun_;
  return true;
}

void RunSchedule::Stop() {
  if (driver_ && !driverDone_) FinishDriver();
  over_ = true;
}

void RunSchedule::FinishDriver() {
  driverDone_ = true;
  status_ = driver_->Finish();
}

}  // namespace engine
