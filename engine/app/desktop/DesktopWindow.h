#pragma once
// The game's window on the desktop: an SDL2 window with an OpenGL ES 3.0 context current on
// the calling thread. Portrait 9:16, 540 x 960 when that fits the screen's usable area, else the
// largest 9:16 size that fits; resizable; HiDPI-aware (the drawable size is in pixels, the
// window size in the desktop's units, which differ on a scaled screen).
//
// A machine without a display is told apart: SDL falls back to its offscreen driver when no X11
// or Wayland display answers, and Open refuses that unless the offscreen driver was asked for
// (SDL_VIDEODRIVER=offscreen, which draws with Mesa's llvmpipe through EGL, no X server).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

struct SurfaceSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const SurfaceSize&, const SurfaceSize&) = default;
};

class DesktopWindow {
 public:
  // The window a screen's usable area of `usable` takes (see above).
  static SurfaceSize FittingSize(SurfaceSize usable);

  // Null, with `error` saying why (no display, no OpenGL ES 3.0), when no window opens.
  // `size`: exactly this size, whatever the screen (on a HiDPI screen the drawable is that
  // many desktop units, so more pixels); none: the fitting size above.
  static std::unique_ptr<DesktopWindow> Open(const std::string& title, std::string* error,
                                             std::optional<SurfaceSize> size = std::nullopt);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  SurfaceSize drawableSize() const;  // pixels
  SurfaceSize windowSize() const;    // desktop units: where mouse events land
  std::uint32_t id() const;
  SDL_Window* handle() const { return window_; }
  // The swap waits for the screen's refresh (it may still not: Xvfb and offscreen ignore it).
  bool vsync() const { return vsync_; }
  const std::string& driver() const { return driver_; }
  // SDL's offscreen driver: drawn, but nobody sees it.
  bool offscreen() const { return driver_ == "offscreen"; }
  void Swap();

 private:
  DesktopWindow() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  std::string driver_;
};

}  // namespace engine
