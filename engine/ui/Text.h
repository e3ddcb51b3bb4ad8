#pragma once
// A label. Its text may carry rich-text tags (RichText.h); runs() is the parsed result a
// renderer draws, inline sprites taken from `spriteSheet`. With richText off the whole text
// is one plain run. A label takes no presses unless raycastTarget is switched on.
//
// Drawn in `font`, or the default font (Fonts/Default) when none is set; laid out in the
// label's rect by the rules of TextLayout.h: `alignment`, wrapping between words when `wrap`
// is on, and with `bestFit` shrinking the size (down to minFontSize) until the text fits.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/SpriteSheet.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
SJ_ENUM_NAMES(TextAlign, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

class Text : public Graphic {
 public:
  SJ_COMPONENT(Text);
  Text() : Graphic(false) {}

  float fontSize = 48;  // reference units
  TextAlign alignment = TextAlign::Center;
  bool richText = true;
  std::shared_ptr<SpriteSheet> spriteSheet;  // where <sprite=N> frames come from
  std::shared_ptr<Font> font;                // null: the default font
  bool wrap = true;
  bool bestFit = false;
  float minFontSize = 10;

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Parsed again only when the text, colour or richText flag changed since the last call.
  const std::vector<TextRun>& runs() const;

  // The style these fields give.
  TextStyle style() const;
  // The text laid out in a box `box` reference units big, in `drawnFont` (this label's font,
  // or the default one when it has none); kept until the text, the style, the box or the font
  // change, so a label that stays the same is laid out once.
  const TextLayout& LayOut(Vec2 box, Font& drawnFont, TextLayouter& layouter) const;

 private:
  std::string text_;
  mutable std::vector<TextRun> runs_;
  mutable std::string parsedText_;
  mutable Color parsedColor_;
  mutable bool parsedRich_ = true;
  mutable bool parsed_ = false;

  // What the kept layout was made from. Colours are not in it: a quad names its run, whose
  // colour is read as it is drawn, so a fading label is not laid out again.
  struct LayoutKey {
    std::string text;
    bool richText = true;
    const Font* font = nullptr;
    const SpriteSheet* sheet = nullptr;
    TextStyle style;
    Vec2 box{0};
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
  };
  mutable TextLayout layout_;
  mutable LayoutKey layoutKey_;
  mutable bool laidOut_ = false;
};

}  // namespace engine
