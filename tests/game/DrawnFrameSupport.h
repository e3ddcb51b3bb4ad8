#pragma once
// Readers of a drawn frame's UI draw list (the null backend's record): where a quad's ink lies.
#include <cmath>

#include "engine/render/RenderFrame.h"
#include "engine/render/Sprite.h"

namespace drawn_frame {

// The screen box of what a quad shows: for a letter, the atlas pixels whose distance reaches
// the outline (alpha at least one half), mapped onto the quad; for a sprite, the whole quad.
inline engine::Rect InkOf(const engine::UiQuad& quad) {
  engine::Vec2 low = quad.corners[0], high = quad.corners[0];
  const auto include = [&](engine::Vec2 p) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  };
  if (quad.kind != engine::UiQuadKind::Glyph) {
    for (const engine::Vec2& corner : quad.corners) include(corner);
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }
  const engine::Sprite& atlas = *quad.texture.sprite;
  const int x0 = static_cast<int>(std::lround(quad.uvs[0].x * static_cast<float>(atlas.width())));
  const int y0 = static_cast<int>(std::lround(quad.uvs[0].y * static_cast<float>(atlas.height())));
  const int x1 = static_cast<int>(std::lround(quad.uvs[2].x * static_cast<float>(atlas.width())));
  const int y1 = static_cast<int>(std::lround(quad.uvs[2].y * static_cast<float>(atlas.height())));
  // A point of the quad by its fractions across (u) and down (v).
  const auto at = [&](float u, float v) {
    const engine::Vec2 top = quad.corners[0] + (quad.corners[1] - quad.corners[0]) * u;
    const engine::Vec2 bottom = quad.corners[3] + (quad.corners[2] - quad.corners[3]) * u;
    return top + (bottom - top) * v;
  };
  bool any = false;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (atlas.PixelAt(x, y)[3] < 128) continue;
      const float u0 = static_cast<float>(x - x0) / static_cast<float>(x1 - x0);
      const float v0 = static_cast<float>(y - y0) / static_cast<float>(y1 - y0);
      const float u1 = static_cast<float>(x + 1 - x0) / static_cast<float>(x1 - x0);
      const float v1 = static_cast<float>(y + 1 - y0) / static_cast<float>(y1 - y0);
      if (!any) low = high = at(u0, v0);
      any = true;
      for (const engine::Vec2 p : {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)}) include(p);
    }
  }
  if (!any) return {quad.corners[0].x, quad.corners[0].y, 0, 0};
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Half a screen pixel: the ink's box is found to the atlas pixel, which is larger.
inline constexpr float kInkSlack = 0.5f;

}  // namespace drawn_frame
