#include "engine/ui/Text.h"

namespace engine {

SJ_REGISTER_COMPONENT(Text, "Text") {
  fields.Add("text", &Text::text_)
      .Add("color", &Text::color)
      .Add("raycastTarget", &Text::raycastTarget)
      .Add("fontSize", &Text::fontSize)
      .Add("alignment", &Text::alignment)
      .Add("richText", &Text::richText)
      .Add("spriteSheet", &Text::spriteSheet);
}

const std::vector<TextRun>& Text::runs() const {
  if (parsed_ && parsedText_ == text_ && parsedColor_ == color && parsedRich_ == richText) return runs_;
  if (richText) {
    runs_ = ParseRichText(text_, color);
  } else {
    runs_.clear();
    if (!text_.empty()) runs_.push_back({TextRunKind::Text, text_, -1, color, false});
  }
  parsedText_ = text_;
  parsedColor_ = color;
  parsedRich_ = richText;
  parsed_ = true;
  return runs_;
}

}  // namespace engine
