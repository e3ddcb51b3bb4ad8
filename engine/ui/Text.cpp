/*
 * Holds a label's text and caches the two costly steps of drawing it: parsing into runs, and
 * laying those runs out. LayOut builds on runs() and style(), and each cache is checked against
 * copies of its inputs when asked for, so fields can be assigned directly with no call to mark
 * them changed.
 */
#include "engine/ui/Text.h"

namespace engine {

SJ_REGISTER_COMPONENT(Text, "Text") {
  fields.Add("text", &Text::text_)
      .Add("color", &Text::color)
      .Add("raycastTarget", &Text::raycastTarget)
      .Add("fontSize", &Text::fontSize)
      .Add("alignment", &Text::alignment)
      .Add("richText", &Text::richText)
      .Add("spriteSheet", &Text::spriteSheet)
      .Add("font", &Text::font)
      .Add("wrap", &Text::wrap)
      .Add("bestFit", &Text::bestFit)
      .Add("minFontSize", &Text::minFontSize);
}

const std::vector<TextRun>& Text::runs() const {
  // Colour counts here because it is baked into each run.
  if (parsed_ && parsedText_ == text_ && parsedColor_ == color && parsedRich_ == richText) return runs_;
  if (richText) {
    runs_ = ParseRichText(text_, color);
  } else {
    runs_.clear();
    // Empty text gives no runs at all, not one empty run.
    if (!text_.empty()) runs_.push_back({TextRunKind::Text, text_, -1, color, false});
  }
  parsedText_ = text_;
  parsedColor_ = color;
  parsedRich_ = richText;
  parsed_ = true;
  return runs_;
}

TextStyle Text::style() const {
  TextStyle style;
  style.fontSize = fontSize;
  style.wrap = wrap;
  style.bestFit = bestFit;
  style.minFontSize = minFontSize;
  // Relies on TextAlign listing three columns per row, top row first: BottomLeft is 6, so column 0
  // and row 2. Reordering the enum breaks this.
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  style.horizontal = column == 0 ? TextHorizontal::Left : column == 1 ? TextHorizontal::Center : TextHorizontal::Right;
  style.vertical = row == 0 ? TextVertical::Top : row == 1 ? TextVertical::Middle : TextVertical::Bottom;
  return style;
}

const TextLayout& Text::LayOut(Vec2 box, Font& drawnFont, TextLayouter& layouter) const {
  const std::vector<TextRun>& parsed = runs();
  const TextStyle wanted = style();
  const bool same = laidOut_ && layoutKey_.font == &drawnFont && layoutKey_.sheet == spriteSheet.get() &&
                    layoutKey_.box == box && layoutKey_.style == wanted && layoutKey_.richText == richText &&
                    layoutKey_.text == text_;
  if (same) return layout_;
  // Fills the kept layout in place, so a reference returned earlier shows the new result.
  layouter.LayOut(parsed, drawnFont, spriteSheet.get(), wanted, box, layout_);
  layoutKey_ = {text_, richText, &drawnFont, spriteSheet.get(), wanted, box};
  laidOut_ = true;
  return layout_;
}

}  // namespace engine
