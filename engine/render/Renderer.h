#pragma once
// What a drawing backend implements. Draw takes one frame as plain data (RenderFrame.h, made
// from the scene by FrameExtractor) and draws it; a backend never walks the scene itself.
#include <cstdint>
#include <vector>

namespace engine {

struct RenderFrame;

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Draw(const RenderFrame& frame) = 0;
  // False for a backend that neither shows nor keeps frames: the application then extracts
  // none and calls no Draw.
  virtual bool wantsFrames() const { return true; }

  // The pixels of the last drawn frame: RGBA8, rows from the top, width × height of them.
  // False (leaving the arguments alone) for a backend that keeps no pixels.
  virtual bool ReadPixels(std::vector<std::uint8_t>* rgba, int* width, int* height);
};

}  // namespace engine
