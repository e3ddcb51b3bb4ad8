/*
 * Reads, shrinks, recolours and writes RGBA pictures held as rows of four bytes per pixel. Halved
 * and SeenWith leave their source untouched and return a new picture, so several variants can be
 * made from one original. The colour-vision step decodes each pixel to linear light, applies a
 * matrix and encodes the result again.
 */
#include "game/gallery/GalleryPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/render/PngWriter.h"
#include "engine/render/Sprite.h"

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// The simulation matrices of Machado, Oliveira and Fernandes (2009) at severity 1.0, which
// act on linear RGB.
Matrix MatrixFor(ColourVision vision) {
  // Each row sums to 1 within rounding, so greys, white and black come out practically unchanged.
  switch (vision) {
    case ColourVision::PROTANOPIA:
      return {{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}};
    case ColourVision::DEUTERANOPIA:
      return {{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}};
    case ColourVision::TRITANOPIA:
      return {{{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}};
  }
  // A value outside the enum gets the identity matrix, which keeps the colours.
  return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

float ToLinear(std::uint8_t value) {
  const float c = value / 255.0f;
  // The sRGB curve is a straight line near black: 10 is 0.0392 and is divided, 11 is 0.0431 and
  // takes the power branch.
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t ToSrgb(float linear) {
  // The matrices can leave the 0 to 1 range: pure green under protanopia gives a red of 1.052583,
  // held at 1, and a blue of -0.048116, held at 0.
  const float c = std::clamp(linear, 0.0f, 1.0f);
  const float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
  return static_cast<std::uint8_t>(std::lround(s * 255.0f));
}

}  // namespace

std::optional<GalleryPicture> GalleryPicture::Read(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  // The braces matter, as parentheses would make this a function declaration.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::shared_ptr<engine::Sprite> sprite = engine::Sprite::DecodePng(bytes);
  if (!sprite) {
    if (error) *error = file.string() + ": not a PNG picture";
    return std::nullopt;
  }
  GalleryPicture picture;
  picture.width = sprite->width();
  picture.height = sprite->height();
  picture.rgba = sprite->pixels();
  return picture;
}

bool GalleryPicture::Write(const std::filesystem::path& file, std::string* error) const {
  return engine::WritePng(file, rgba, width, height, error);
}

GalleryPicture GalleryPicture::Halved() const {
  GalleryPicture half;
  // Integer division drops the last column or row of an odd size, so 541 gives 270 and no read
  // passes the edge.
  half.width = width / 2;
  half.height = height / 2;
  half.rgba.resize(static_cast<std::size_t>(half.width) * half.height * 4);
  const auto at = [this](int x, int y, int c) { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c]; };
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                        at(2 * x + 1, 2 * y + 1, c);
        // Adding 2 rounds to the nearest value: a sum of 41 gives 10 and 42 gives 11. The sum is
        // at most 1020, well within int.
        half.rgba[(static_cast<std::size_t>(y) * half.width + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return half;
}

GalleryPicture GalleryPicture::SeenWith(ColourVision vision) const {
  const Matrix m = MatrixFor(vision);
  // The copy brings the size and the alpha bytes along; the loop overwrites red, green and blue
  // only.
  GalleryPicture seen = *this;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const float r = ToLinear(rgba[i]);
    const float g = ToLinear(rgba[i + 1]);
    const float b = ToLinear(rgba[i + 2]);
    for (int c = 0; c < 3; ++c) seen.rgba[i + c] = ToSrgb(m[c][0] * r + m[c][1] * g + m[c][2] * b);
  }
  return seen;
}
