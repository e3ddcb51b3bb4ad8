#include "engine/ui/UiAffine.h"

namespace engine {

UiAffine UiAffine::About(Vec2 pivot, Quat rotation, Vec3 scale) {
  const glm::mat3 turn = glm::mat3_cast(rotation);
  // In y-up terms the 2D part is the top-left 2x2 of turn * diag(scale); flipping y on the
  // way in and out negates the two off-diagonal entries.
  UiAffine placed;
  placed.a = turn[0][0] * scale.x;
  placed.b = -turn[1][0] * scale.y;
  placed.c = -turn[0][1] * scale.x;
  placed.d = turn[1][1] * scale.y;
  placed.tx = pivot.x - (placed.a * pivot.x + placed.b * pivot.y);
  placed.ty = pivot.y - (placed.c * pivot.x + placed.d * pivot.y);
  return placed;
}

}  // namespace engine
