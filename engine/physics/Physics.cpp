#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RopeSimulation.h"
#include "engine/scene/ComponentAs.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

bool LayerSelected(int layer, int layerMask) {
  // Layers outside the 32 mask bits cannot be asked for, so they are never hit.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<unsigned>(layerMask) >> static_cast<unsigned>(layer)) & 1u;
}

}  // namespace

bool Physics::Raycast(const Scene& scene, const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask) {
  Collider* best = nullptr;
  float bestDistance = maxDistance;
  for (Transform* root : scene.roots()) {
    root->gameObject().VisitDepthFirst(false, [&](const GameObject& object) {
      if (!LayerSelected(object.layer(), layerMask)) return true;
      for (const auto& component : object.components()) {
        if (component->isDestroying() || !component->enabled()) continue;
        auto* collider = ComponentAs<Collider>(component.get());
        if (!collider) continue;
        float distance = 0.0f;
        // Strictly nearer only, so a tie stays with the collider found first.
        if (collider->Raycast(ray, bestDistance, &distance) && (!best || distance < bestDistance)) {
          best = collider;
          bestDistance = distance;
        }
      }
      return true;
    });
  }
  if (!best) return false;
  if (hit) {
    hit->collider = best;
    hit->object = &best->gameObject();
    hit->distance = bestDistance;
    hit->point = ray.PointAt(bestDistance);
  }
  return true;
}

void Physics::StepRopes(Scene& scene, float dt) {
  for (RopeSimulation* rope : scene.FindObjectsOfType<RopeSimulation>()) {
    if (rope->isActiveAndEnabled()) rope->Step(dt);
  }
}

}  // namespace engine
