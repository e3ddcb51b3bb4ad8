/*
 * Copies the drawn corner out of the window's framebuffer into an offscreen one of the same size,
 * then blits it back stretched over the whole window; the offscreen buffer is kept between calls
 * and its storage is replaced only when the drawn size changes.
 */
#include "engine/app/desktop/ScaledPresenter.h"

#include <GLES3/gl3.h>

namespace engine {

ScaledPresenter::~ScaledPresenter() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
}

void ScaledPresenter::Present(SurfaceSize drawn, SurfaceSize window) {
  if (drawn == window || drawn.width <= 0 || drawn.height <= 0) return;
  // The size starts at 0 x 0 and empty sizes have returned above, so the first stretch always
  // allocates.
  if (!(size_ == drawn)) {
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    if (!color_) glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, drawn.width, drawn.height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    size_ = drawn;
  }
  // A buffer may not be copied onto itself: out to our own, then back stretched.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glBlitFramebuffer(0, 0, drawn.width, drawn.height, 0, 0, drawn.width, drawn.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, drawn.width, drawn.height, 0, 0, window.width, window.height, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  // Leaves the window's framebuffer bound for both reading and drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
