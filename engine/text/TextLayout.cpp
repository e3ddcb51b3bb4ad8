/*
 * Places runs of text and inline sprites in a box as a list of quads. Collect turns the runs into
 * items_ measured in ems, Break divides those into lines_, and BlockSize gives the size of the
 * result. As items do not depend on the font size, LayOut can try many sizes after one Collect,
 * each needing only a new Break. lines_ holds the outcome of the latest Break, so sizes and quads
 * must be taken from it before another size is tried.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/SpriteSheet.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Room for float sums: a line that measures its box exactly still fits.
constexpr float kSlack = 1e-3f;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0; }

}  // namespace

void TextLayouter::Collect(std::span<const TextRun> runs, Font& font, const SpriteSheet* sheet) {
  items_.clear();
  // Kept across runs, so two glyphs kern even where one run ends and the next begins; a newline or
  // a sprite interrupts the pair.
  const FontGlyph* previous = nullptr;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    const int runIndex = static_cast<int>(r);
    if (run.kind == TextRunKind::Sprite) {
      Item item;
      item.run = runIndex;
      item.spriteFrame = run.spriteIndex;
      const SpriteFrame* frame =
          sheet && run.spriteIndex >= 0 && run.spriteIndex < sheet->frameCount()
              ? &sheet->frames()[static_cast<std::size_t>(run.spriteIndex)]
              : nullptr;
      if (frame && frame->height > 0) {
        // A sprite stands as tall as the font's ascent and keeps its proportions: a 32 by 16 frame
        // with an ascent of 0.8 is 1.6 ems wide.
        item.spriteWidth = font.ascent() * static_cast<float>(frame->width) / static_cast<float>(frame->height);
        item.advance = item.spriteWidth;
      } else {
        item.spriteFrame = -1;  // nothing to show, and no room taken
      }
      items_.push_back(item);
      previous = nullptr;
      continue;
    }
    std::size_t at = 0;
    while (at < run.text.size()) {
      const char32_t c = NextCodePoint(run.text, at);
      Item item;
      item.run = runIndex;
      if (c == U'\n') {
        item.newline = true;
        items_.push_back(item);
        previous = nullptr;
        continue;
      }
      if (c == U'\r') continue;
      const FontGlyph& glyph = font.Glyph(IsSpace(c) ? U' ' : c);
      // The pointer can be held while further glyphs are added, because Font keeps its glyph
      // references valid for its lifetime.
      item.glyph = &glyph;
      item.advance = glyph.advance;
      item.space = IsSpace(c);
      item.kern = previous ? font.Kerning(*previous, glyph) : 0.0f;
      items_.push_back(item);
      previous = &glyph;
    }
  }
}

float TextLayouter::Width(std::size_t begin, std::size_t end) const {
  while (end > begin && items_[end - 1].space) --end;
  // Trailing spaces are already left out, so they neither widen a line nor shift a centred one.
  // The first item's kern is skipped too, as its partner is on the line before or absent.
  float width = 0;
  for (std::size_t i = begin; i < end; ++i) width += (i > begin ? items_[i].kern : 0.0f) + items_[i].advance;
  return width;
}

// Works in ems. With letters 0.5 wide, a space of 0.25, no kerning and maxWidth 2, "aa bb" reaches
// 1.75 at the first b, and the second would make 2.25. The line ends at the space with width 1,
// and the next begins at the first b.
void TextLayouter::Break(float maxWidth, bool wrap) {
  lines_.clear();
  std::size_t begin = 0;
  std::size_t lastSpace = SIZE_MAX;  // the last space of the line being filled: where it may break
  float width = 0;                   // of items begin..i-1, spaces included
  const auto endLine = [this](std::size_t from, std::size_t to) { lines_.push_back({from, to, Width(from, to)}); };
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.newline) {
      endLine(begin, i);
      begin = i + 1;
      width = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    // Before a letter that would run past the box: back to the last space, else (a word
    // wider than the box) break between letters.
    while (wrap && i > begin && !item.space && width + item.kern + item.advance > maxWidth + kSlack) {
      const bool atSpace = lastSpace != SIZE_MAX;
      endLine(begin, atSpace ? lastSpace : i);
      begin = atSpace ? lastSpace + 1 : i;
      while (begin < i && items_[begin].space) ++begin;
      lastSpace = SIZE_MAX;
      width = 0;
      for (std::size_t k = begin; k < i; ++k) {
        width += (k > begin ? items_[k].kern : 0.0f) + items_[k].advance;
        if (items_[k].space) lastSpace = k;
      }
    }
    if (item.space) lastSpace = i;
    width += (i > begin ? item.kern : 0.0f) + item.advance;
  }
  // Runs even when nothing is left, so text ending in a newline has an empty last line that counts
  // towards the height.
  endLine(begin, items_.size());
}

Vec2 TextLayouter::BlockSize(const Font& font, float fontSize, float lineSpacing) const {
  float widest = 0;
  for (const Line& line : lines_) widest = std::max(widest, line.width);
  const bool empty = items_.empty();
  // Break makes one line even from no items; without this check empty text would be a line tall.
  const float lines = empty ? 0.0f : static_cast<float>(lines_.size());
  return {widest * fontSize, lines * font.lineHeight() * lineSpacing * fontSize};
}

bool TextLayouter::FitsAt(const Font& font, const TextStyle& style, float fontSize, Vec2 box) {
  // Item widths are in ems, so the box is converted: 200 pixels at size 40 is 5 ems. This replaces
  // lines_, which stay broken for the size last tried.
  Break(box.x / fontSize, style.wrap);
  const Vec2 size = BlockSize(font, fontSize, style.lineSpacing);
  return size.x <= box.x + kSlack && size.y <= box.y + kSlack;
}

Vec2 TextLayouter::Measure(std::span<const TextRun> runs, Font& font, const SpriteSheet* sheet, float fontSize,
                           float maxWidth) {
  Collect(runs, font, sheet);
  if (!(fontSize > 0)) return {0, 0};
  // An infinite maxWidth turns wrapping off, leaving breaks only at newlines.
  Break(maxWidth / fontSize, std::isfinite(maxWidth));
  return BlockSize(font, fontSize, 1.0f);
}

void TextLayouter::LayOut(std::span<const TextRun> runs, Font& font, const SpriteSheet* sheet, const TextStyle& style,
                          Vec2 box, TextLayout& out) {
  out.quads.clear();
  out.fontSize = 0;
  out.size = {0, 0};
  out.lineCount = 0;
  out.fits = true;
  if (!(style.fontSize > 0) || !(box.x > 0) || !(box.y > 0)) return;
  Collect(runs, font, sheet);
  if (items_.empty()) return;

  float size = style.fontSize;
  bool fits = FitsAt(font, style, size, box);
  if (!fits && style.bestFit) {
    // The largest whole size below the asked one that fits, no smaller than the least allowed.
    const float least = std::clamp(style.minFontSize, 1.0f, style.fontSize);
    int low = static_cast<int>(std::ceil(least));
    // Whole sizes strictly below the asked one: 40 starts the search at 39, and 24.5 at 24. From
    // 10 to 39 the first try is 24; if it fits, the next is 32. The search relies on smaller sizes
    // fitting wherever a larger one does.
    int high = static_cast<int>(std::ceil(style.fontSize)) - 1;
    size = least;
    while (low <= high) {
      const int middle = low + (high - low) / 2;
      if (FitsAt(font, style, static_cast<float>(middle), box)) {
        size = static_cast<float>(middle);
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    // The last size tried may not be the one chosen, so the lines are broken again for the final
    // size. If even the least size is too big, it is still laid out, with fits false.
    fits = FitsAt(font, style, size, box);
  }

  const float lineHeight = font.lineHeight() * style.lineSpacing * size;
  const Vec2 block = BlockSize(font, size, style.lineSpacing);
  float top = 0;
  // A block taller than the box gives a negative top here, spilling equally above and below.
  if (style.vertical == TextVertical::Middle) top = (box.y - block.y) * 0.5f;
  if (style.vertical == TextVertical::Bottom) top = box.y - block.y;
  // The spare leading of a spaced line sits evenly above and below its glyphs.
  const float lead = (lineHeight - font.lineHeight() * size) * 0.5f;

  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    const float width = line.width * size;
    float pen = 0;
    if (style.horizontal == TextHorizontal::Center) pen = (box.x - width) * 0.5f;
    if (style.horizontal == TextHorizontal::Right) pen = box.x - width;
    // With a font line height of 1.2, size 20 and spacing 1.5, lines are 36 apart and the glyphs
    // need 24, so lead is 6 and the first baseline lies at top + 6 + ascent * 20.
    const float baseline = top + static_cast<float>(l) * lineHeight + lead + font.ascent() * size;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Item& item = items_[i];
      if (item.newline) continue;
      // The same rule as in Width; were they to differ, right-aligned and centred lines would miss
      // their place.
      if (i > line.begin) pen += item.kern * size;
      if (item.glyph && item.glyph->hasImage && !item.space) {
        LaidOutQuad quad;
        quad.box = {pen + item.glyph->left * size, baseline + item.glyph->top * size, item.glyph->width * size,
                    item.glyph->height * size};
        quad.atlas = item.glyph->atlas;
        quad.run = item.run;
        out.quads.push_back(quad);
      } else if (item.spriteFrame >= 0) {
        LaidOutQuad quad;
        const float height = font.ascent() * size;
        // Sprites stand on the baseline and reach up to the ascent.
        quad.box = {pen, baseline - height, item.spriteWidth * size, height};
        quad.isSprite = true;
        quad.spriteFrame = item.spriteFrame;
        quad.run = item.run;
        out.quads.push_back(quad);
      }
      // Items without a quad, such as spaces, still move the pen.
      pen += item.advance * size;
    }
  }
  out.fontSize = size;
  out.size = block;
  out.lineCount = static_cast<int>(lines_.size());
  out.fits = fits;
}

}  // namespace engine
