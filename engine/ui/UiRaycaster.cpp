#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/scene/ComponentAs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Whether an object reached by the scene's queries (so active, not being destroyed) lets its
// graphics take touches: it or an object above it has an enabled canvas, and none of them
// has an enabled group that blocks no raycasts.
bool TakesTouches(const GameObject& object) {
  bool underCanvas = false;
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    for (const auto& component : at->gameObject().components()) {
      if (component->isDestroying() || !component->enabled()) continue;
      const CanvasGroup* group = ComponentAs<CanvasGroup>(component.get());
      if (group && !group->blocksRaycasts) return false;
      if (ComponentAs<Canvas>(component.get())) underCanvas = true;
    }
  }
  return underCanvas;
}

}  // namespace

std::vector<Graphic*> UiRaycaster::RaycastAll(const Scene& scene, Vec2 screen) {
  // The scene's list of graphics is in drawing order (depth-first, bottom first) and kept
  // between changes to the hierarchy, so a touch looks only at graphics, not at every object
  // of the board beside the canvas, and at the objects above a graphic only when it is hit.
  std::vector<Graphic*> hits;
  for (Graphic* graphic : scene.FindObjectsOfType<Graphic>()) {
    if (!graphic->enabled() || !graphic->raycastTarget || !graphic->ScreenRect().Contains(screen)) continue;
    if (TakesTouches(graphic->gameObject())) hits.push_back(graphic);
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UiRaycaster::Raycast(const Scene& scene, Vec2 screen) {
  const std::vector<Graphic*> hits = RaycastAll(scene, screen);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
