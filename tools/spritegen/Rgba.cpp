/*
 * Blends colours linearly, channel by channel.
 */
#include "tools/spritegen/Rgba.h"

#include <algorithm>

namespace spritegen {

// A factor of 0.75 keeps three quarters of each channel, 1.35 goes 35% of the way to white, and 2
// or more is white.
Rgba Rgba::Shaded(float factor) const {
  if (factor <= 1.0f) return {r * factor, g * factor, b * factor, a};
  const float t = std::min(factor - 1.0f, 1.0f);
  return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
}

Rgba Rgba::Mix(const Rgba& from, const Rgba& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace spritegen
