#pragma once
// Where a frame is drawn. Multisampled: colour and depth with N samples, resolved into a plain
// RGBA8 buffer. Single-sampled: that plain buffer with a depth buffer, drawn into directly.
// Either way the plain buffer keeps the last frame for reading back and is copied to the
// window, so the pixels of the last frame stay readable after the window swapped.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gles3/Gl.h"

namespace engine::gles3 {

class RenderTarget {
 public:
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  // (Re)creates the buffers when the size or the wanted samples changed (0 or 1: none; more
  // are capped at what the context offers); false with the reason when a buffer is not
  // complete.
  bool Prepare(int width, int height, int wantedSamples, std::string* error);
  // Binds the buffer frames are drawn into, with its viewport.
  void BindForDrawing() const;
  // Resolves the samples into the plain buffer if there are any, then copies it to the
  // window (framebuffer 0).
  void ResolveAndPresent();

  // RGBA8 rows, top first, of the last resolved frame; false before the first.
  bool ReadPixels(std::vector<std::uint8_t>* rgba, int* width, int* height) const;

  int width() const { return width_; }
  int height() const { return height_; }
  // Samples per pixel drawn; 0 when single-sampled.
  int samples() const { return samples_; }

 private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  int wantedSamples_ = -1;
  int samples_ = 0;
  bool resolved_ = false;
  GLuint multisampleFramebuffer_ = 0;  // 0 when single-sampled
  GLuint multisampleColor_ = 0;
  GLuint depth_ = 0;  // on the multisampled buffer, or on the plain one
  GLuint plainFramebuffer_ = 0;
  GLuint plainColor_ = 0;
};

}  // namespace engine::gles3
