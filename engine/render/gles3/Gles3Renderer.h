#pragma once
// Stand-in for the OpenGL ES 3.0 backend while it is being written on its own branch: it clears
// the window to the main camera's background colour and reads the pixels back. The full
// backend replaces this file pair.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Gles3Renderer final : public Renderer {
 public:
  Gles3Renderer() = default;
  bool Init(std::string* error);
  void Draw(const RenderFrame& frame) override;
  bool ReadPixels(std::vector<std::uint8_t>* rgba, int* width, int* height) override;
  int lastDrawCalls() const { return drawCalls_; }

 private:
  int drawCalls_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool drawn_ = false;
};

}  // namespace engine
