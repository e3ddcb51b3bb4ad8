/*
 * Reads a font through stb_truetype and serves its glyphs as metrics in ems plus distance images
 * in an atlas. Read checks the bytes and works out the font-wide metrics once. Glyph answers from
 * a cache and calls Make on the first request for a code point; Make draws through maker_ into the
 * reused image_ and copies the result into atlas_. A lookup can therefore change the atlas and its
 * sprite.
 */
#include "engine/text/Font.h"

#include <climits>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/ThirdPartyWarningsOff.h"
#include <stb/stb_truetype.h>
#include "engine/base/ThirdPartyWarningsOn.h"

namespace engine {

struct Font::Face {
  std::vector<std::uint8_t> bytes;  // stb reads the font in place
  stbtt_fontinfo info{};
};

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {}

// Defined here because the unique_ptr can only delete Face where its full type is known.
Font::~Font() = default;

std::shared_ptr<Font> Font::Read(std::vector<std::uint8_t> bytes, std::string* error) {
  const auto fail = [error](std::string reason) -> std::shared_ptr<Font> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  if (bytes.size() < 12) return fail("not a font (too short)");
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("the file is too large");
  auto face = std::make_unique<Face>();
  // Moved into place before stbtt_InitFont, which keeps a pointer to the data in info.
  face->bytes = std::move(bytes);
  const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
  if (offset < 0) return fail("not a TrueType or OpenType font");
  if (!stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
    return fail("not a font this reader understands (a table it needs is missing or damaged)");
  }
  if (face->info.numGlyphs <= 0) return fail("the font has no glyphs");

  std::shared_ptr<Font> font(new Font(std::move(face)));
  const stbtt_fontinfo& info = font->face_->info;
  font->emScale_ = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
  if (!(font->emScale_ > 0)) return fail("the font's units per em are not set");
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  font->ascent_ = static_cast<float>(ascent) * font->emScale_;
  // Font files give the descent as a negative number, so the sign is turned: -512 units at 2048
  // per em becomes 0.25.
  font->descent_ = -static_cast<float>(descent) * font->emScale_;
  font->lineGap_ = static_cast<float>(lineGap) * font->emScale_;
  if (!(font->lineHeight() > 0)) return fail("the font's line height is not positive");
  return font;
}

const FontGlyph& Font::Glyph(char32_t codePoint) {
  // Entries without an image are cached too, so a glyph refused by a full atlas is not tried
  // again.
  if (const auto found = glyphs_.find(codePoint); found != glyphs_.end()) return found->second;
  const int index = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codePoint));
  // Glyph 0 is the font's own "missing glyph".
  return glyphs_.emplace(codePoint, Make(index)).first->second;
}

FontGlyph Font::Make(int glyphIndex) {
  const stbtt_fontinfo& info = face_->info;
  FontGlyph glyph;
  glyph.index = glyphIndex;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info, glyphIndex, &advance, &bearing);
  // Index and advance are filled in before any early return, so a glyph that cannot be drawn still
  // takes its room and kerns.
  glyph.advance = static_cast<float>(advance) * emScale_;
  if (stbtt_IsGlyphEmpty(&info, glyphIndex)) return glyph;

  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(GlyphAtlas::kEmPixels));
  if (!maker_.Make(info, glyphIndex, scale, GlyphAtlas::kSpread, image_)) return glyph;
  const std::optional<AtlasRect> place = atlas_.Add(image_.width, image_.height, image_.pixels.data());
  if (!place) {
    if (!warnedFull_) Log::Warning("Font '" + path() + "': the glyph atlas is full; new glyphs are not drawn");
    warnedFull_ = true;
    return glyph;
  }
  ++imagesMade_;
  // Atlas pixels back to ems: at 32 pixels per em, an image 24 pixels wide is 0.75 em.
  constexpr float perPixel = 1.0f / static_cast<float>(GlyphAtlas::kEmPixels);
  glyph.hasImage = true;
  glyph.atlas = *place;
  glyph.left = static_cast<float>(image_.left) * perPixel;
  glyph.top = static_cast<float>(image_.top) * perPixel;
  glyph.width = static_cast<float>(image_.width) * perPixel;
  glyph.height = static_cast<float>(image_.height) * perPixel;
  return glyph;
}

float Font::Kerning(const FontGlyph& left, const FontGlyph& right) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, left.index, right.index)) * emScale_;
}

}  // namespace engine
