#pragma once
// A picture being painted: `width` x `height` design units at `scale` pixels per unit. Shapes
// are laid on in order, each over what is already there, with their edges anti-aliased from
// the signed distance; soft fills ramp their edge over a wider band (shadows, glows).
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/spritegen/Rgba.h"
#include "tools/spritegen/Shape.h"

namespace spritegen {

class Canvas {
 public:
  using Paint = std::function<Rgba(Point)>;

  Canvas(float width, float height, float scale);

  float width() const { return width_; }
  float height() const { return height_; }
  Point centre() const { return {width_ / 2, height_ / 2}; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }

  void Fill(const Shape& shape, const Rgba& colour);
  // The colour is asked for at every covered pixel (gradients, shading).
  void Fill(const Shape& shape, const Paint& paint);
  // A fill whose edge fades over `softness` units, centred on the edge.
  void Soft(const Shape& shape, const Rgba& colour, float softness);
  // Top-to-bottom gradient over the shape's rows from `top` to `bottom` (design y).
  static Paint Vertical(const Rgba& from, const Rgba& to, float top, float bottom);

  // 8-bit RGBA, rows from the top, straight alpha.
  std::vector<std::uint8_t> Pixels() const;

 private:
  void Lay(const Shape& shape, const Paint& paint, float softness);

  float width_, height_, scale_;
  int pixelWidth_, pixelHeight_;
  std::vector<float> premultiplied_;  // r, g, b, a per pixel
};

}  // namespace spritegen
