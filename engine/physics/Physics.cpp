#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RopeSimulation.h"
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
  // The scene's index of colliders on active objects, in depth-first order, kept between
  // changes to its hierarchy: a pointer is cast into the world every frame, and walking every
  // object for it cost more than the tests themselves.
  scene.ForEachObjectOfType<Collider>([&](Collider* collider) {
    if (collider->isDestroying() || !collider->enabled()) return;
    if (!LayerSelected(collider->gameObject().layer(), layerMask)) return;
    float distance = 0.0f;
    // Strictly nearer only, so a tie stays with the collider found first.
    if (collider->Raycast(ray, bestDistance, &distance) && (!best || distance < bestDistance)) {
      best = collider;
      bestDistance = distance;
    }
  });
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
  // A step moves points only, never objects, so the scene's own list can be walked uncopied.
  scene.ForEachObjectOfType<RopeSimulation>([dt](RopeSimulation* rope) {
    if (rope->isActiveAndEnabled()) rope->Step(dt);
  });
}

}  // namespace engine
