#include "engine/render/gles3/Gles3Renderer.h"

#include <GLES3/gl3.h>

#include "engine/render/RenderFrame.h"

namespace engine {

bool Gles3Renderer::Init(std::string* error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    if (error) *error = "no OpenGL ES context is current";
    return false;
  }
  return true;
}

void Gles3Renderer::Draw(const RenderFrame& frame) {
  width_ = frame.width;
  height_ = frame.height;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  const Color clear = frame.hasCamera ? frame.camera.clearColor : Color::Black();
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  drawCalls_ = 1;
  drawn_ = true;
}

bool Gles3Renderer::ReadPixels(std::vector<std::uint8_t>* rgba, int* width, int* height) {
  if (!drawn_) return false;
  rgba->resize(static_cast<std::size_t>(width_) * height_ * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
  // GL rows go bottom first; a picture's top first.
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  for (int y = 0; y < height_ / 2; ++y) {
    std::swap_ranges(rgba->begin() + y * row, rgba->begin() + (y + 1) * row, rgba->begin() + (height_ - 1 - y) * row);
  }
  *width = width_;
  *height = height_;
  return true;
}

}  // namespace engine
