#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Transform.h"

namespace engine {

SJ_REGISTER_COMPONENT(BoxCollider, "BoxCollider") {
  fields.Add("center", &BoxCollider::center);
  fields.Add("size", &BoxCollider::size);
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float* distance) const {
  const Mat4& toWorld = transform().localToWorld();
  // A flattened object (a zero scale) has no volume left to pick.
  if (std::abs(glm::determinant(toWorld)) < 1e-12f) return false;
  const Mat4 toLocal = glm::inverse(toWorld);
  // The local direction is deliberately left unnormalised: a step of t along it is a step of t
  // world units along the world ray, so the slab distances below are world distances.
  const Vec3 origin = Vec3(toLocal * Vec4(ray.origin, 1.0f));
  const Vec3 direction = Vec3(toLocal * Vec4(ray.direction, 0.0f));
  const Vec3 half = glm::abs(size) * 0.5f;
  const Vec3 low = center - half;
  const Vec3 high = center + half;

  float nearest = 0.0f;
  float farthest = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(direction[axis]) < 1e-12f) {
      // Parallel to this pair of faces: in between them or never.
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
      continue;
    }
    float enter = (low[axis] - origin[axis]) / direction[axis];
    float leave = (high[axis] - origin[axis]) / direction[axis];
    if (enter > leave) std::swap(enter, leave);
    nearest = std::max(nearest, enter);
    farthest = std::min(farthest, leave);
    if (nearest > farthest) return false;
  }
  if (distance) *distance = nearest;
  return true;
}

}  // namespace engine
