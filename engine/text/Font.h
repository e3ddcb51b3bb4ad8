#pragma once
// A TrueType or OpenType font file, read by stb_truetype, as the asset store loads it from
// "Fonts/..." (.ttf, .otf). Metrics are in ems: multiply by the font size for pixels or
// reference units. Each glyph's signed-distance image (DistanceField.h) is made the first
// time it is asked for and kept in the font's GlyphAtlas, so start-up pays only for the
// glyphs on screen.
//
// Glyphs are looked up by code point; one the font lacks shows as the font's "missing glyph"
// (usually an empty box). A glyph with no outline (a space) has an advance and no image.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/asset/Asset.h"
#include "engine/text/DistanceField.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

struct FontGlyph {
  int index = 0;        // the glyph's number in the font
  float advance = 0;    // ems from this pen position to the next
  bool hasImage = false;
  AtlasRect atlas;      // where its distance image is (empty without one)
  // The image's box from the pen position on the baseline, ems, y down: `top` is negative
  // for a glyph that rises above the baseline. It includes the distance field's margin.
  float left = 0, top = 0, width = 0, height = 0;
};

class Font final : public Asset {
 public:
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The font in `bytes` (the first face of a collection); null with the reason in `error`
  // when they are not a font this reader understands.
  static std::shared_ptr<Font> Read(std::vector<std::uint8_t> bytes, std::string* error = nullptr);

  AssetKind kind() const override { return AssetKind::Font; }

  float ascent() const { return ascent_; }    // above the baseline, ems
  float descent() const { return descent_; }  // below the baseline, ems (positive)
  float lineGap() const { return lineGap_; }
  // From one baseline to the next.
  float lineHeight() const { return ascent_ + descent_ + lineGap_; }

  // The glyph for `codePoint`, its image made on first use. The reference stays valid for
  // the font's life.
  const FontGlyph& Glyph(char32_t codePoint);
  // The extra advance, ems, between two glyphs side by side (usually 0 or negative).
  float Kerning(const FontGlyph& left, const FontGlyph& right) const;

  const GlyphAtlas& atlas() const { return atlas_; }
  // How many glyph images have been made so far.
  int imagesMade() const { return imagesMade_; }

 private:
  struct Face;
  explicit Font(std::unique_ptr<Face> face);
  FontGlyph Make(int glyphIndex);

  std::unique_ptr<Face> face_;
  float emScale_ = 0;  // ems per font unit
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::unordered_map<char32_t, FontGlyph> glyphs_;
  GlyphAtlas atlas_;
  DistanceFieldMaker maker_;
  DistanceImage image_;  // the glyph being made, kept for its room
  int imagesMade_ = 0;
  bool warnedFull_ = false;
};

}  // namespace engine
