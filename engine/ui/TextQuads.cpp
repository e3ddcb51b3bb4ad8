/*
 * Turns a finished text layout into textured quads on screen. Each laid-out quad finds its run for
 * colour, takes its uvs from the font atlas or the sprite sheet, is scaled into the label's rect
 * and then goes through the placement. Quads that cannot be drawn are skipped, and the rest keep
 * the layout's order.
 */
#include "engine/ui/TextQuads.h"

#include <algorithm>

#include "engine/render/SpriteSheet.h"
#include "engine/text/Font.h"

namespace engine {

int AppendTextQuads(const TextLayout& layout, std::span<const TextRun> runs, const Font& font,
                    const SpriteSheet* sheet, const Rect& rect, float scale, const UiAffine& placement,
                    float alpha, std::vector<UiQuad>& quads) {
  const Sprite& atlas = font.atlas().sprite();
  const TextureRef atlasTexture{&atlas, atlas.id(), atlas.revision()};
  // The atlas may have grown since the layout was made: uvs come from its size now.
  const Vec2 atlasSize{static_cast<float>(std::max(1, atlas.width())), static_cast<float>(std::max(1, atlas.height()))};
  int added = 0;
  for (const LaidOutQuad& laid : layout.quads) {
    // The run index is checked because layout and runs arrive as separate arguments.
    if (laid.run < 0 || static_cast<std::size_t>(laid.run) >= runs.size()) continue;
    const TextRun& run = runs[static_cast<std::size_t>(laid.run)];
    UiQuad quad;
    Vec2 uvMin, uvMax;
    if (laid.isSprite) {
      // Markup can name any frame number, so one outside the sheet draws nothing.
      if (!sheet || laid.spriteFrame < 0 || laid.spriteFrame >= sheet->frameCount()) continue;
      const SpriteFrame& frame = sheet->frames()[static_cast<std::size_t>(laid.spriteFrame)];
      const Vec2 sheetSize{static_cast<float>(std::max(1, sheet->width())), static_cast<float>(std::max(1, sheet->height()))};
      uvMin = Vec2{static_cast<float>(frame.x), static_cast<float>(frame.y)} / sheetSize;
      uvMax = Vec2{static_cast<float>(frame.x + frame.width), static_cast<float>(frame.y + frame.height)} / sheetSize;
      quad.texture = {sheet, sheet->id(), sheet->revision()};
      quad.kind = UiQuadKind::Sprite;
      // White leaves the sprite's own colours alone; only the alpha of the run is taken over.
      quad.color = {1, 1, 1, run.color.a * alpha};
    } else {
      uvMin = Vec2{static_cast<float>(laid.atlas.x), static_cast<float>(laid.atlas.y)} / atlasSize;
      uvMax = Vec2{static_cast<float>(laid.atlas.x + laid.atlas.width), static_cast<float>(laid.atlas.y + laid.atlas.height)} /
              atlasSize;
      quad.texture = atlasTexture;
      quad.kind = UiQuadKind::Glyph;
      quad.color = run.color;
      quad.color.a *= alpha;
    }
    // Written as a negated test so that a NaN alpha is dropped along with zero.
    if (!(quad.color.a > 0)) continue;
    // With rect.x 100 and scale 2, a box at x 10 and 20 wide spans 120 to 160.
    const float left = rect.x + laid.box.x * scale;
    const float top = rect.y + laid.box.y * scale;
    const float right = left + laid.box.width * scale;
    const float bottom = top + laid.box.height * scale;
    quad.corners = {placement.Apply({left, top}), placement.Apply({right, top}), placement.Apply({right, bottom}),
                    placement.Apply({left, bottom})};
    // Same order as the corners: top-left, top-right, bottom-right, bottom-left. The two lists
    // must stay in step.
    quad.uvs = {uvMin, Vec2{uvMax.x, uvMin.y}, uvMax, Vec2{uvMin.x, uvMax.y}};
    quads.push_back(quad);
    ++added;
  }
  return added;
}

}  // namespace engine
