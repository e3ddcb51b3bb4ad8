#pragma once
// The game in a window on the desktop (SDL2): the window and its OpenGL ES 3.0 context, the
// GLES 3 renderer, the SDL audio device (48 kHz), and the frame loop.
//
//   input      the left mouse button or one finger is the pointer, Escape the back key, letters
//              the debug keys; while a driver or a replay plays the run, the window's own
//              input is left out so the run goes as it would headless
//   display    the game's display size follows the window's drawable size in pixels; when the
//              game asks for a lower resolution (the screen optimizer), it draws at that share
//              of the window and the frame is stretched over the window
//   frames     paced by the wall clock at the target frame rate (FramePacer.h), except a
//              reproducible run in an offscreen window, which nobody watches: it goes as fast
//              as the CPU allows; closing the window ends the run as a frame budget running
//              out does, saving as at any quit
//   minimised  no frames run at all and the audio device fades out and pauses; on return the
//              game and its music go on where they were
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/FrontEnd.h"
#include "engine/app/desktop/DesktopInput.h"
#include "engine/app/desktop/DesktopWindow.h"
#include "engine/app/desktop/FramePacer.h"
#include "engine/app/desktop/ScaledPresenter.h"

namespace engine {

class SdlAudioDevice;

class DesktopFrontEnd final : public FrontEnd {
 public:
  // Null, with `error` set, when no window opens or its renderer cannot start. `size`: the
  // window's size (DesktopWindow::Open).
  static std::unique_ptr<DesktopFrontEnd> Open(AppConfig config, const std::string& title, std::string* error,
                                               std::optional<SurfaceSize> size = std::nullopt);
  ~DesktopFrontEnd() override;

  Application& app() override { return *app_; }
  void Run(RunSchedule& schedule) override;

  DesktopWindow& window() { return *window_; }

 private:
  DesktopFrontEnd() = default;
  // Handles the window's events; false when the window was closed.
  bool PumpEvents(bool takeInput);
  // Sets the display from the drawable size and the resolution the game asked for.
  void FitDisplay();
  void Present();
  SdlAudioDevice* soundCard();

  // The window outlives the app: the renderer's GL objects go while the context is current.
  std::unique_ptr<DesktopWindow> window_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<ScaledPresenter> presenter_;
  DesktopInput input_;
  FramePacer pacer_;
  bool minimised_ = false;
  bool presented_ = false;     // a frame reached the window
  float resolutionScale_ = 1;  // the share of the drawable size the game draws at
  SurfaceSize shown_;          // the display size set last
};

}  // namespace engine
