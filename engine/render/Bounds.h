#pragma once
// An axis-aligned box, min and max corners. An empty one (nothing encapsulated yet) has min
// above max so the first point sets both.
#include <limits>

#include "engine/base/Math.h"

namespace engine {

struct Bounds {
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{std::numeric_limits<float>::lowest()};

  bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
  Vec3 center() const { return empty() ? Vec3(0) : (min + max) * 0.5f; }
  Vec3 size() const { return empty() ? Vec3(0) : max - min; }
  void Encapsulate(Vec3 point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  bool Contains(Vec3 point) const {
    return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x &&
           point.y <= max.y && point.z <= max.z;
  }
};

}  // namespace engine
