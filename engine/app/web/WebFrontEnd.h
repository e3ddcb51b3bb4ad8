#pragma once
// The game in a browser page (emscripten): a WebGL 2 context on the page's canvas, the GLES 3
// renderer on it with the same shaders as the desktop, Web Audio, and frames run from the
// browser's frame callback (there is no loop of our own: Run returns at once and the browser
// calls back once per screen refresh).
//
//   display    the canvas fills the page (the page's style) and its pixels follow its size
//              times the device pixel ratio, through rotation and resize; when the game asks
//              for a lower resolution it draws at that share and the browser stretches the
//              canvas over the page
//   frames     as long as the wall clock says (clamped by the game clock), except a
//              reproducible run (a driver, a replay), whose frames are one step long as on the
//              headless clock, so a script plays the same in the page as headless
//   hidden     a hidden page runs no frames and its sound is suspended; on return the game
//              and its music go on where they were, the first frame one step long
//   over       when the schedule says the run is over the frame callback is cancelled and
//              onOver runs (the launcher finishes the run there)
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/FrontEnd.h"
#include "engine/app/web/WebInput.h"

namespace engine {

class WebAudioDevice;

class WebFrontEnd final : public FrontEnd {
 public:
  // Null, with `error` set (and the reason shown on the page), when the canvas gives no
  // WebGL 2 context or the renderer cannot start on it.
  static std::unique_ptr<WebFrontEnd> Open(AppConfig config, std::string* error);
  ~WebFrontEnd() override;

  Application& app() override { return *app_; }
  // Starts the browser calling back for frames and returns at once.
  void Run(RunSchedule& schedule) override;

  // The page's back gesture or button (the page turns it into a call here).
  void Back();
  // Frames run since the page opened, for the page's tests.
  long framesRun() const { return frames_; }
  bool hidden() const { return hidden_; }
  void SetHidden(bool hidden);

  std::function<void()> onOver;

  // The page's front-end while one runs, for the calls that come from the page.
  static WebFrontEnd* Current();

 private:
  WebFrontEnd() = default;
  static void FrameCallback(void* self);
  void Frame();
  void FitDisplay();
  WebAudioDevice* soundCard();

  int context_ = 0;  // the WebGL context's handle
  std::unique_ptr<Application> app_;
  WebInput input_;
  RunSchedule* schedule_ = nullptr;
  double lastFrameAt_ = 0;  // ms, the page's clock, when the last frame began; 0: none yet
  long frames_ = 0;
  bool hidden_ = false;
  bool over_ = false;
  float resolutionScale_ = 1;
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  int fullWidth_ = 0;   // the canvas's CSS size in device pixels, as last told to the page
  int fullHeight_ = 0;
  int drawnWidth_ = 0;
};

}  // namespace engine
