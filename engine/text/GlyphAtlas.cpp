/*
 * Packs glyph images into one growing sprite. Add asks FindRoom for a place, which moves the shelf
 * position on and enlarges the sprite when needed, then writes the distances there as alpha.
 * Places are not given back, so the shelves only move down.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Empty pixels between glyphs, so a quad's filtering never reaches into its neighbour.
constexpr int kGap = 1;

}  // namespace

GlyphAtlas::GlyphAtlas() : sprite_(kWidth, kStartHeight, {}) {}

bool GlyphAtlas::FindRoom(int width, int height, AtlasRect& place) {
  if (width + kGap > kWidth) return false;
  if (shelfX_ + width + kGap > kWidth) {
    // A new shelf under the one being filled.
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  const int bottom = shelfY_ + std::max(shelfHeight_, height + kGap);
  while (bottom > sprite_.height()) {
    if (sprite_.height() * 2 > kMaxHeight) return false;
    sprite_.Resize(kWidth, sprite_.height() * 2);
  }
  // The gap goes to the left and above: a 40 by 30 image on an empty atlas lands at (1, 1),
  // leaving shelfX_ at 41 and shelfHeight_ at 31.
  place = {shelfX_ + kGap, shelfY_ + kGap, width, height};
  shelfX_ += width + kGap;
  shelfHeight_ = std::max(shelfHeight_, height + kGap);
  return true;
}

std::optional<AtlasRect> GlyphAtlas::Add(int width, int height, const std::uint8_t* distances) {
  if (width <= 0 || height <= 0) return AtlasRect{};
  AtlasRect place;
  if (!FindRoom(width, height, place)) return std::nullopt;
  // Taken after FindRoom, because that may resize the sprite.
  std::vector<std::uint8_t>& pixels = sprite_.EditPixels();
  const auto stride = static_cast<std::size_t>(sprite_.width()) * 4;
  for (int row = 0; row < height; ++row) {
    std::uint8_t* to = &pixels[static_cast<std::size_t>(place.y + row) * stride + static_cast<std::size_t>(place.x) * 4];
    const std::uint8_t* from = distances + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    for (int column = 0; column < width; ++column) {
      to[0] = to[1] = to[2] = 255;
      to[3] = from[column];
      to += 4;
    }
  }
  return place;
}

}  // namespace engine
