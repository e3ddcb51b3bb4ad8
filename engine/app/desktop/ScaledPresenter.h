#pragma once
// When the game draws at a lower resolution than the window's (the screen optimizer asked for
// one), the frame the renderer put in the window's bottom-left corner is stretched over the
// whole window before the swap, as a phone's screen scales a lowered resolution up.
#include "engine/app/desktop/DesktopWindow.h"

namespace engine {

class ScaledPresenter {
 public:
  ScaledPresenter() = default;
  ScaledPresenter(const ScaledPresenter&) = delete;
  ScaledPresenter& operator=(const ScaledPresenter&) = delete;
  ~ScaledPresenter();

  // Stretches the `drawn` corner of the window's buffer over all of `window` (pixels); nothing
  // when they are the same size. Needs the window's context current.
  void Present(SurfaceSize drawn, SurfaceSize window);

 private:
  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
  SurfaceSize size_;
};

}  // namespace engine
