#pragma once
// A label. Its text may carry rich-text tags (RichText.h); runs() is the parsed result a
// renderer draws, inline sprites taken from `spriteSheet`. With richText off the whole text
// is one plain run. A label takes no presses unless raycastTarget is switched on.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/SpriteSheet.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/FieldRegistry.h"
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

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Parsed again only when the text, colour or richText flag changed since the last call.
  const std::vector<TextRun>& runs() const;

 private:
  std::string text_;
  mutable std::vector<TextRun> runs_;
  mutable std::string parsedText_;
  mutable Color parsedColor_;
  mutable bool parsedRich_ = true;
  mutable bool parsed_ = false;
};

}  // namespace engine
