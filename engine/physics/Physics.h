#pragma once
// Scene-wide physics queries and the per-step work. Picking only needs rays against colliders;
// the only thing that moves under physics is the rope between plugs.
#include <limits>

#include "engine/base/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Scene;

class Physics {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr int AllLayers = ~0;

  // The nearest collider the ray meets within `maxDistance`, among enabled colliders on active
  // objects whose layer bit (1 << layer) is in `layerMask`. Equal distances go to the collider
  // met first depth-first in scene order, so stacked flat shapes pick predictably.
  static bool Raycast(const Scene& scene, const Ray& ray, RaycastHit* hit, float maxDistance = Infinity,
                      int layerMask = AllLayers);

  // One physics step of every active, enabled rope; the application's physicsStep hook calls it.
  static void StepRopes(Scene& scene, float dt);
};

}  // namespace engine
