#pragma once
// One picture holding the signed-distance images of a font's glyphs, packed in shelves (rows
// as tall as their tallest glyph, filled left to right). The picture is a Sprite a backend
// uploads like any other; only its alpha means anything: the distance to the outline, 0.5 on
// it, rising inwards and falling outwards by 0.5 over kSpread atlas pixels. Distances scale
// with the quad they are drawn on, so one atlas serves every size crisply.
//
// Glyphs are added as they are first needed; when a glyph does not fit, the picture doubles
// in height (up to kMaxHeight) keeping what it holds, so places handed out stay valid. Either
// change moves the sprite's revision on. Places are in pixels: turn them into uvs with the
// sprite's size at drawing time.
#include <cstdint>
#include <optional>

#include "engine/render/Sprite.h"

namespace engine {

struct AtlasRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const AtlasRect&, const AtlasRect&) = default;
};

class GlyphAtlas {
 public:
  static constexpr int kEmPixels = 32;  // atlas pixels per em of the font
  static constexpr int kSpread = 4;     // how far the distance reaches past the outline, atlas pixels
  static constexpr int kWidth = 512;
  static constexpr int kStartHeight = 128;
  static constexpr int kMaxHeight = 4096;

  GlyphAtlas();

  // Copies a `width` × `height` image of distances (one byte a pixel, rows from the top) in;
  // its place, or none when even the largest picture has no room for it.
  std::optional<AtlasRect> Add(int width, int height, const std::uint8_t* distances);

  const Sprite& sprite() const { return sprite_; }

 private:
  bool FindRoom(int width, int height, AtlasRect& place);

  Sprite sprite_;
  int shelfY_ = 0;       // top of the shelf being filled
  int shelfHeight_ = 0;  // its height so far
  int shelfX_ = 0;       // where its next glyph goes
};

}  // namespace engine
