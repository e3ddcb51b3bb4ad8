#pragma once
// A box given by its centre and full size in the object's local space, so it turns, moves and
// stretches with the object's world transform (non-uniform scale included).
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  SJ_COMPONENT(BoxCollider);

  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  bool Raycast(const Ray& ray, float maxDistance, float* distance) const override;
};

}  // namespace engine
