#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/scene/ComponentAs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Collects hits in drawing order (bottom first); whole branches a group hides are skipped.
void Collect(const GameObject& object, bool underCanvas, Vec2 screen, std::vector<Graphic*>& hits) {
  if (object.isDestroying() || !object.activeInHierarchy()) return;
  bool canvasHere = false;
  for (const auto& component : object.components()) {
    if (component->isDestroying() || !component->enabled()) continue;
    const CanvasGroup* group = ComponentAs<CanvasGroup>(component.get());
    if (group && !group->blocksRaycasts) return;
    if (!underCanvas && ComponentAs<Canvas>(component.get())) canvasHere = true;
  }
  underCanvas = underCanvas || canvasHere;
  if (underCanvas) {
    for (const auto& component : object.components()) {
      if (component->isDestroying()) continue;
      Graphic* graphic = ComponentAs<Graphic>(component.get());
      if (graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget && graphic->ScreenRect().Contains(screen)) {
        hits.push_back(graphic);
      }
    }
  }
  for (const Transform* child : object.transform().children()) Collect(child->gameObject(), underCanvas, screen, hits);
}

}  // namespace

std::vector<Graphic*> UiRaycaster::RaycastAll(const Scene& scene, Vec2 screen) {
  std::vector<Graphic*> hits;
  for (const Transform* root : scene.roots()) Collect(root->gameObject(), false, screen, hits);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UiRaycaster::Raycast(const Scene& scene, Vec2 screen) {
  const std::vector<Graphic*> hits = RaycastAll(scene, screen);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
