#pragma once
// The quads that draw one laid-out Text: a glyph quad per visible letter, sampling the font's
// distance atlas, in its run's colour; a sprite quad per inline sprite, untinted (white) but
// fading with the label's alpha.
#include <span>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UiAffine.h"

namespace engine {

class Font;
class SpriteSheet;

// `layout` was made in reference units for a box at `rect`'s top-left; `scale` turns reference
// units into pixels; `alpha` is what the canvas groups above leave. Returns the quads appended.
int AppendTextQuads(const TextLayout& layout, std::span<const TextRun> runs, const Font& font,
                    const SpriteSheet* sheet, const Rect& rect, float scale, const UiAffine& placement,
                    float alpha, std::vector<UiQuad>& quads);

}  // namespace engine
