#pragma once
// Where a frame is drawn: a multisampled colour and depth buffer (4 samples where the context
// offers them, else one), resolved into a plain RGBA8 buffer that keeps the last frame for
// reading back and is copied to the window. Drawing off the window's own buffer makes the
// anti-aliasing the same everywhere and keeps the pixels of the last frame readable after
// the window swapped.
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

  // (Re)creates the buffers when the size changed; false with the reason when the framebuffer
  // is not complete.
  bool Prepare(int width, int height, std::string* error);
  // Binds the multisampled buffer for drawing, with its viewport.
  void BindForDrawing() const;
  // Resolves the samples into the plain buffer, then copies it to the window (framebuffer 0).
  void ResolveAndPresent();

  // RGBA8 rows, top first, of the last resolved frame; false before the first.
  bool ReadPixels(std::vector<std::uint8_t>* rgba, int* width, int* height) const;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

 private:
  void Release();

  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  bool resolved_ = false;
  GLuint multisampleFramebuffer_ = 0;
  GLuint multisampleColor_ = 0;
  GLuint multisampleDepth_ = 0;
  GLuint resolveFramebuffer_ = 0;
  GLuint resolveColor_ = 0;
};

}  // namespace engine::gles3
