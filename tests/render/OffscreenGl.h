#pragma once
// A hidden SDL window on the offscreen video driver (Mesa's llvmpipe through EGL: no display
// needed) with an OpenGL ES 3.0 context current, for drawing tests and benches. SDL's video
// subsystem, once started, stays up until the process ends.
#include <string>

namespace render_test {

class OffscreenGl {
 public:
  OffscreenGl() = default;
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;
  ~OffscreenGl();

  // Sets SDL_VIDEODRIVER=offscreen itself; false with SDL's reason in `error`.
  bool Open(int width, int height, std::string* error);

 private:
  void* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace render_test
