/*
 * Answers ray hits on a sphere in world space. The centre and radius are worked out from the
 * transform on each query, so a moved or rescaled object needs no update call.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

SJ_REGISTER_COMPONENT(SphereCollider, "SphereCollider") {
  fields.Add("center", &SphereCollider::center);
  fields.Add("radius", &SphereCollider::radius);
}

Vec3 SphereCollider::worldCenter() const { return transform().TransformPoint(center); }

float SphereCollider::worldRadius() const {
  const Vec3 scale = glm::abs(transform().lossyScale());
  return std::abs(radius) * std::max({scale.x, scale.y, scale.z});
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, float* distance) const {
  const float r = worldRadius();
  if (r <= 0.0f) return false;
  const Vec3 toCenter = worldCenter() - ray.origin;
  const float along = glm::dot(toCenter, ray.direction);
  // Pythagoras at the ray's closest approach, which holds only for a unit-length direction. Centre
  // (0, 1, 5) from the origin, direction +z, r = 2: along is 5, this is 26 - 25 = 1, the half
  // chord sqrt(3), the hit about 3.27.
  const float offAxisSquared = glm::dot(toCenter, toCenter) - along * along;
  const float rSquared = r * r;
  if (offAxisSquared > rSquared) return false;
  const float halfChord = std::sqrt(rSquared - offAxisSquared);
  float hit = along - halfChord;
  if (hit < 0.0f) {
    // Behind the origin: either the origin is inside (hit at once) or the sphere is behind.
    if (along + halfChord < 0.0f) return false;
    hit = 0.0f;
  }
  if (hit > maxDistance) return false;
  if (distance) *distance = hit;
  return true;
}

}  // namespace engine
