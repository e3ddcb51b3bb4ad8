#pragma once
// Lays a label's runs (RichText.h) out in its box: glyphs from a Font, inline sprites from a
// sprite sheet, lines broken between words when they would run past the box's width (a word
// wider than the box is broken between letters), "\n" starting a new line, each line aligned
// left, centred or right and the block of lines top, middle or bottom.
//
// Everything is measured in the label's own units (a canvas's reference units) with the font
// size in the same units: an em is fontSize units. An inline sprite stands on the baseline, as
// tall as the font's ascent, as wide as its frame's shape makes it.
//
// Best fit: when the text does not fit the box at its size, the largest whole size from
// minFontSize up that does is used instead (minFontSize itself when none does, then the text
// runs past the box). Without best fit, text that does not fit is still drawn whole, past the
// box's bottom or sides, rather than losing any of it.
#include <limits>
#include <span>
#include <vector>

#include "engine/base/Math.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/RichText.h"

namespace engine {

class Font;
struct FontGlyph;
class SpriteSheet;

enum class TextHorizontal { Left, Center, Right };
enum class TextVertical { Top, Middle, Bottom };

struct TextStyle {
  float fontSize = 48;
  TextHorizontal horizontal = TextHorizontal::Center;
  TextVertical vertical = TextVertical::Middle;
  bool wrap = true;
  bool bestFit = false;
  float minFontSize = 10;
  float lineSpacing = 1;  // times the font's line height
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct LaidOutQuad {
  Rect box;              // in the label's box: from its top-left, y down
  bool isSprite = false;
  AtlasRect atlas;       // a glyph: its distance image in the font's atlas
  int spriteFrame = -1;  // an inline sprite: its frame in the sheet
  int run = 0;           // the run it belongs to (whose colour it takes)
};

struct TextLayout {
  std::vector<LaidOutQuad> quads;  // reading order
  float fontSize = 0;              // the size used: below the asked one when best fit shrank it
  Vec2 size{0};                    // the block of lines: widest line by the lines' height
  int lineCount = 0;
  bool fits = true;                // the block lies within the box
};

class TextLayouter {
 public:
  // Lays `runs` out in a box `box` wide and high. `sheet` may be null: sprites then take no room.
  void LayOut(std::span<const TextRun> runs, Font& font, const SpriteSheet* sheet, const TextStyle& style, Vec2 box,
              TextLayout& out);
  // The block `runs` make at `fontSize`, lines broken at `maxWidth`.
  Vec2 Measure(std::span<const TextRun> runs, Font& font, const SpriteSheet* sheet, float fontSize,
               float maxWidth = std::numeric_limits<float>::infinity());

 private:
  struct Item {
    const FontGlyph* glyph = nullptr;  // null for a sprite or a line break
    float advance = 0;                 // ems
    float kern = 0;                    // ems, against the item before it
    float spriteWidth = 0;             // ems
    int spriteFrame = -1;
    int run = 0;
    bool space = false;
    bool newline = false;
  };
  struct Line {
    std::size_t begin = 0, end = 0;
    float width = 0;  // ems, trailing spaces left out
  };

  void Collect(std::span<const TextRun> runs, Font& font, const SpriteSheet* sheet);
  // Breaks the collected items into lines_ no wider than `maxWidth` ems (when wrapping).
  void Break(float maxWidth, bool wrap);
  float Width(std::size_t begin, std::size_t end) const;
  Vec2 BlockSize(const Font& font, float fontSize, float lineSpacing) const;
  bool FitsAt(const Font& font, const TextStyle& style, float fontSize, Vec2 box);

  std::vector<Item> items_;
  std::vector<Line> lines_;
};

}  // namespace engine
