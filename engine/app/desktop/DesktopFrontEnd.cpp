#include "engine/app/desktop/DesktopFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/app/RunSchedule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavRecorderDevice.h"
#include "engine/audio/sdl/SdlAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Display.h"
#include "engine/render/gles3/Gles3Renderer.h"

namespace engine {
namespace {

// The smallest share of the window the game may ask to draw at.
constexpr float kLeastScale = 0.1f;

// Taken as the program starts (before main), for the log line of the first frame.
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

}  // namespace

std::unique_ptr<DesktopFrontEnd> DesktopFrontEnd::Open(AppConfig config, const std::string& title,
                                                       std::string* error, std::optional<SurfaceSize> size) {
  std::unique_ptr<DesktopFrontEnd> frontEnd(new DesktopFrontEnd());
  frontEnd->window_ = DesktopWindow::Open(title, error, size);
  if (!frontEnd->window_) return nullptr;
  auto renderer = std::make_unique<Gles3Renderer>();
  std::string why;
  if (!renderer->Init(&why)) {
    *error = "the renderer does not start (" + why + ")";
    return nullptr;
  }
  std::unique_ptr<AudioDevice> audio;
  if (!config.recordAudio.empty()) {
    audio = std::make_unique<WavRecorderDevice>(config.recordAudio);
  } else {
    audio = std::make_unique<SdlAudioDevice>();
  }
  frontEnd->app_ = std::make_unique<Application>(std::move(config), std::move(renderer), std::move(audio));
  frontEnd->presenter_ = std::make_unique<ScaledPresenter>();
  frontEnd->FitDisplay();
  DesktopFrontEnd* self = frontEnd.get();
  frontEnd->app_->render = [self] { self->Present(); };
  Log::Info("window: " + std::to_string(frontEnd->shown_.width) + " x " + std::to_string(frontEnd->shown_.height) +
            " pixels on SDL's " + frontEnd->window_->driver() + " driver" +
            (frontEnd->window_->vsync() ? ", vsync" : ""));
  return frontEnd;
}

DesktopFrontEnd::~DesktopFrontEnd() {
  // The app, with its renderer, before the context it drew with.
  app_.reset();
  presenter_.reset();
  window_.reset();
}

SdlAudioDevice* DesktopFrontEnd::soundCard() { return dynamic_cast<SdlAudioDevice*>(&app_->audio().device()); }

void DesktopFrontEnd::Run(RunSchedule& schedule) {
  // A driver plays the run alone (a replay drops what the window queues by itself).
  const bool takeInput = !schedule.hasDriver();
  // Nobody watches an offscreen window (tests, a machine without a display): a run on exact
  // frame steps goes as fast as the CPU allows there, as headless.
  const bool paced = !(schedule.reproducible() && window_->offscreen());
  while (true) {
    if (!PumpEvents(takeInput)) {
      schedule.Stop();
      return;
    }
    if (minimised_) {
      // Nothing runs while nobody can see it; the music pauses where it was.
      if (SdlAudioDevice* card = soundCard()) card->SetPaused(true);
      SDL_WaitEventTimeout(nullptr, 100);
      pacer_.Resume();
      continue;
    }
    if (SdlAudioDevice* card = soundCard()) card->SetPaused(false);
    FitDisplay();
    if (!schedule.NextFrame()) return;
    const double length = pacer_.BeginFrame(app_->clock().targetFrameRate(), schedule.reproducible());
    app_->RunFrame(length);
    if (paced) pacer_.Wait();
  }
}

bool DesktopFrontEnd::PumpEvents(bool takeInput) {
  const SurfaceSize window = window_->windowSize();
  const SurfaceSize display{app_->display().width(), app_->display().height()};
  InputSystem& input = app_->input();
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == window_->id()) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          open = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          input_.Reset();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          break;
        default:
          break;
      }
    }
    if (takeInput) input_.Handle(event, input, window, display);
  }
  if (takeInput) input_.Flush(input);
  return open;
}

void DesktopFrontEnd::FitDisplay() {
  Display& display = app_->display();
  const SurfaceSize drawable = window_->drawableSize();
  if (shown_.width > 0 && (display.width() != shown_.width || display.height() != shown_.height)) {
    // The game asked for another resolution since: draw at that share of the window.
    const float asked = static_cast<float>(display.width()) / static_cast<float>(std::max(1, drawable.width));
    resolutionScale_ = std::clamp(asked, kLeastScale, 1.0f);
    Log::Info("display: the game asked for " + std::to_string(display.width()) + " x " +
              std::to_string(display.height()) + "; drawing at " +
              std::to_string(static_cast<int>(std::lround(resolutionScale_ * 100))) + "% of the window");
  }
  const SurfaceSize wanted{std::max(1, static_cast<int>(std::lround(drawable.width * resolutionScale_))),
                           std::max(1, static_cast<int>(std::lround(drawable.height * resolutionScale_)))};
  if (!(wanted == shown_)) {
    display.SetSize(wanted.width, wanted.height);
    shown_ = wanted;
  }
}

void DesktopFrontEnd::Present() {
  presenter_->Present(shown_, window_->drawableSize());
  window_->Swap();
  if (!presented_) {
    presented_ = true;
    const auto since = std::chrono::steady_clock::now() - programStart;
    Log::Info("window: first frame drawn " +
              std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) +
              " ms after the program started");
  }
}

}  // namespace engine
