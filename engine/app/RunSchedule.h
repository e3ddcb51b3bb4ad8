#pragma once
// How long one run of the program goes on, the same in every front-end. Before each frame the
// front-end asks NextFrame; the answer says whether the frame runs:
//
//   a driver     its step in every gap between frames until it is done, then, when it went
//                well, `frames` more (the driver's Finish reports the outcome at once)
//   a budget     `frames` frames (a replay's budget is its recorded length plus --frames)
//   neither      until the game quits or the platform stops the run (Stop)
//
// The game quitting ends every run, except that a driver still gets its steps: it notices the
// quit and reports it in its own words.
#include <optional>

namespace engine {

class Application;
class FrameDriver;

class RunSchedule {
 public:
  // `reproducible`: the run must go the same way again (a driver, a replay or a recording
  // plays it), so every frame must be as long as on the headless clock; a window then only
  // paces those frames to the wall clock.
  RunSchedule(Application& app, FrameDriver* driver, std::optional<long> frames, bool reproducible = false);

  // True when the next frame should run. Call once before every frame.
  bool NextFrame();
  // The platform ends the run (the window closed, an interrupt): no more frames; a driver
  // still under way finishes now and reports that it was cut short.
  void Stop();

  bool over() const { return over_; }
  bool hasDriver() const { return driver_ != nullptr; }
  // The run has an end known from the start (a budget or a driver), so frames need not wait
  // for the wall clock unless a person watches.
  bool bounded() const { return driver_ != nullptr || frames_.has_value(); }
  bool reproducible() const { return reproducible_; }
  // Frames NextFrame let run.
  long framesRun() const { return framesRun_; }
  // 0, or the driver's exit status once it finished.
  int status() const { return status_; }

 private:
  void FinishDriver();

  Application& app_;
  FrameDriver* driver_;
  std::optional<long> frames_;
  bool reproducible_;
  bool driverDone_ = false;
  bool over_ = false;
  long framesRun_ = 0;
  long budgetRun_ = 0;  // frames counted against `frames_`
  int status_ = 0;
};

}  // namespace engine
