#pragma once
// A 2D placement on screen (pixels, y down): x' = a·x + b·y + tx, y' = c·x + d·y + ty. What the
// scale and rotation of UI objects' Transforms add to the layout of their rects when drawn:
// each object turns and scales about its rect's pivot, and carries its children with it.
#include "engine/base/Math.h"

namespace engine {

struct UiAffine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  bool identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  // Whether it squashes everything to a line or a point (a scale of 0: nothing to draw).
  bool degenerate() const { return !(a * d - b * c > 1e-12f || a * d - b * c < -1e-12f); }

  // This placement after `inner`: (this ∘ inner)(p) = this(inner(p)).
  UiAffine Then(const UiAffine& inner) const {
    return {a * inner.a + b * inner.c, a * inner.b + b * inner.d, c * inner.a + d * inner.c,
            c * inner.b + d * inner.d, a * inner.tx + b * inner.ty + tx, c * inner.tx + d * inner.ty + ty};
  }

  // A Transform's rotation and scale about the screen point `pivot`. The Transform's y is up,
  // the screen's down: a positive turn about z is anticlockwise on screen, as it looks in the
  // scene; turns about x and y fold the picture as seen from straight ahead.
  static UiAffine About(Vec2 pivot, Quat rotation, Vec3 scale);
};

}  // namespace engine
