#pragma once
// A shape that picking rays can hit. The shape lives in its object's local space and follows
// the object's world placement; a disabled collider, or one on an inactive object, is skipped
// by Physics::Raycast.
#include "engine/base/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider : public Component {
 public:
  // True when `ray` meets the shape no farther than `maxDistance`; `distance` (optional) is then
  // the distance along the ray. A ray that starts inside the shape hits it at distance 0, so a
  // pointer resting on a plug keeps picking it.
  virtual bool Raycast(const Ray& ray, float maxDistance, float* distance) const = 0;
};

}  // namespace engine
