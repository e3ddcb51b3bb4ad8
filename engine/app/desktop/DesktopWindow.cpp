#include "engine/app/desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace engine {
namespace {

constexpr SurfaceSize kPreferred{540, 960};
// A window shrunk to fit leaves this share of the usable area, for its title bar and edges.
constexpr double kFitShare = 0.9;

// SDL's stand-ins for a display: only when asked for by name do they count as one.
bool IsStandIn(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

bool AskedFor(const std::string& driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && ::strcasecmp(asked, driver.c_str()) == 0;
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

std::string NoDisplayReason() {
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return "no display to open a window on (DISPLAY is not set)";
  return std::string("no display to open a window on (DISPLAY=") + (Set("DISPLAY") ? std::getenv("DISPLAY") : "") +
         " does not answer)";
}

}  // namespace

SurfaceSize DesktopWindow::FittingSize(SurfaceSize usable) {
  if (usable.width >= kPreferred.width && usable.height >= kPreferred.height) return kPreferred;
  if (usable.width <= 0 || usable.height <= 0) return kPreferred;
  // Whole pixels in 9:16: the width a multiple of 9, the height the same multiple of 16.
  const double units = kFitShare * std::min(usable.width / 9.0, usable.height / 16.0);
  const int unit = std::max(1, static_cast<int>(std::floor(units + 1e-9)));
  return {unit * 9, unit * 16};
}

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const std::string& title, std::string* error,
                                                   std::optional<SurfaceSize> asked) {
#if defined(__linux__)
  // Without a display or a driver asked for by name, SDL would probe its drivers only to fall
  // back to its offscreen one, and its probes print on their own: say it plainly instead.
  if (!Set("SDL_VIDEODRIVER") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    *error = NoDisplayReason();
    return nullptr;
  }
#endif
  std::unique_ptr<DesktopWindow> window(new DesktopWindow());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("no display to open a window on (SDL: ") + SDL_GetError() + ")";
    return nullptr;
  }
  window->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const bool standIn = IsStandIn(window->driver_);
  if (standIn && !AskedFor(window->driver_)) {
    *error = NoDisplayReason();
    return nullptr;
  }

  // The offscreen surface has no screen to fit; a real one may be smaller than the window.
  SurfaceSize size = asked.value_or(kPreferred);
  SDL_Rect usable{};
  if (!asked && !standIn && SDL_GetDisplayUsableBounds(0, &usable) == 0) size = FittingSize({usable.w, usable.h});

  // The video subsystem and the GL library stay loaded until the process ends: Mesa's drivers
  // do not free what they allocated when they are unloaded, and the process's end unloads them
  // anyway. (SDL counts both, so each window takes them once more and never gives them back.)
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    *error = std::string("no OpenGL ES library for the window (SDL: ") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window's own buffer is single-sampled: the renderer draws multisampled off it and
  // copies the resolved frame in, and OpenGL ES does not copy into a multisampled buffer.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  // The front-end maps touches itself: no mouse events made up from touches, nor the reverse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                     size.height, flags);
  if (!window->window_) {
    *error = std::string("no window opens (SDL: ") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window->window_, 90, 160);
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    *error = std::string("no OpenGL ES 3.0 context for the window (SDL: ") + SDL_GetError() + ")";
    return nullptr;
  }
  // The offscreen driver takes the request but its swaps wait for nothing.
  window->vsync_ = SDL_GL_SetSwapInterval(1) == 0 && !window->offscreen();
  return window;
}

DesktopWindow::~DesktopWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

SurfaceSize DesktopWindow::drawableSize() const {
  SurfaceSize size;
  SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
  return size;
}

SurfaceSize DesktopWindow::windowSize() const {
  SurfaceSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  return size;
}

std::uint32_t DesktopWindow::id() const { return SDL_GetWindowID(window_); }

void DesktopWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
