#pragma once
// A sphere given by its centre in local space and a radius that grows with the largest axis of
// the object's world scale (a sphere stays a sphere however the object is stretched).
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  SJ_COMPONENT(SphereCollider);

  Vec3 center{0, 0, 0};
  float radius = 0.5f;

  Vec3 worldCenter() const;
  float worldRadius() const;
  bool Raycast(const Ray& ray, float maxDistance, float* distance) const override;
};

}  // namespace engine
