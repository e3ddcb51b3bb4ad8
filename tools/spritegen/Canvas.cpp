/*
 * Paints shapes into a float buffer of premultiplied colour and converts it to bytes on request.
 * Plain, gradient and soft fills all go through Lay, which samples the shape's distance at each
 * pixel centre and blends over what is there, so the order of calls decides what ends on top.
 */
#include "tools/spritegen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace spritegen {

Canvas::Canvas(float width, float height, float scale)
    : width_(width),
      height_(height),
      scale_(scale),
      pixelWidth_(std::max(1, static_cast<int>(std::lround(width * scale)))),
      pixelHeight_(std::max(1, static_cast<int>(std::lround(height * scale)))),
      premultiplied_(static_cast<std::size_t>(pixelWidth_) * static_cast<std::size_t>(pixelHeight_) * 4, 0.0f) {}

void Canvas::Fill(const Shape& shape, const Rgba& colour) {
  Lay(shape, [colour](Point) { return colour; }, 0);
}

void Canvas::Fill(const Shape& shape, const Paint& paint) { Lay(shape, paint, 0); }

void Canvas::Soft(const Shape& shape, const Rgba& colour, float softness) {
  Lay(shape, [colour](Point) { return colour; }, softness);
}

Canvas::Paint Canvas::Vertical(const Rgba& from, const Rgba& to, float top, float bottom) {
  // An empty or reversed range uses 0 rather than dividing by zero.
  return [=](Point p) { return Rgba::Mix(from, to, bottom > top ? (p.y - top) / (bottom - top) : 0.0f); };
}

void Canvas::Lay(const Shape& shape, const Paint& paint, float softness) {
  // The edge ramp is at least one pixel wide. Softness 10 at scale 0.5 gives a band of 5, so
  // coverage falls from 1 at 2.5 pixels inside to 0 at 2.5 outside, with 0.5 on the edge itself.
  const float band = std::max(1.0f, softness * scale_);
  for (int y = 0; y < pixelHeight_; ++y) {
    for (int x = 0; x < pixelWidth_; ++x) {
      const Point at{(static_cast<float>(x) + 0.5f) / scale_, (static_cast<float>(y) + 0.5f) / scale_};
      const float distance = shape(at) * scale_;
      const float coverage = std::clamp(0.5f - distance / band, 0.0f, 1.0f);
      if (coverage <= 0) continue;
      const Rgba colour = paint(at);
      const float alpha = std::clamp(colour.a, 0.0f, 1.0f) * coverage;
      float* pixel = &premultiplied_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pixelWidth_) +
                                      static_cast<std::size_t>(x)) * 4];
      const float keep = 1.0f - alpha;
      pixel[0] = colour.r * alpha + pixel[0] * keep;
      pixel[1] = colour.g * alpha + pixel[1] * keep;
      pixel[2] = colour.b * alpha + pixel[2] * keep;
      pixel[3] = alpha + pixel[3] * keep;
    }
  }
}

std::vector<std::uint8_t> Canvas::Pixels() const {
  std::vector<std::uint8_t> out(premultiplied_.size());
  const auto toByte = [](float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  for (std::size_t i = 0; i < premultiplied_.size(); i += 4) {
    const float alpha = premultiplied_[i + 3];
    // Undoes the premultiplying; a fully clear pixel has no colour to recover and is written as
    // black.
    for (std::size_t c = 0; c < 3; ++c) out[i + c] = toByte(alpha > 0 ? premultiplied_[i + c] / alpha : 0.0f);
    out[i + 3] = toByte(alpha);
  }
  return out;
}

}  // namespace spritegen
