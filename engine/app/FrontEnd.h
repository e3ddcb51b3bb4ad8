#pragma once
// Where a run of the program happens: the headless front-end (no window, a deterministic clock)
// or a window on the desktop, later a browser page. A front-end owns the application it built
// with its own renderer and audio device, and runs its frames: it feeds it the platform's input
// and the frame's length, and draws and presents what it drew.
namespace engine {

class Application;
class RunSchedule;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  virtual Application& app() = 0;
  // Runs frames while `schedule` lets them (asking it before each one); when the platform ends
  // the run first (the window closed, an interrupt) it tells the schedule so (Stop).
  virtual void Run(RunSchedule& schedule) = 0;
};

}  // namespace engine
