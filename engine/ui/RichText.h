#pragma once
// The small markup a label understands, split into runs a renderer draws one after another:
//
//   <sprite=N>                 frame N of the label's sprite sheet, inline ("<sprite=28> 300")
//   <color=#RRGGBB>...</color> text in that colour (#RRGGBBAA also sets the alpha; six digits
//                              keep the enclosing alpha, so a fading label fades all of it)
//   <b>...</b>                 bold
//
// Tags nest; one left open runs to the end. Tag names and hex digits may be upper or lower
// case and a value may sit in double quotes. Anything else between < and > (an unknown tag,
// a bad value, a closing tag with nothing open, a lone "<") is shown as the literal text it
// is. Neighbouring text of the same style merges into one run.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

enum class TextRunKind { Text, Sprite };

struct TextRun {
  TextRunKind kind = TextRunKind::Text;
  std::string text;      // empty for a sprite
  int spriteIndex = -1;  // -1 for text
  Color color;
  bool bold = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

std::vector<TextRun> ParseRichText(std::string_view source, Color baseColor);

}  // namespace engine
