#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

template <class T>
bool HasEnabled(const GameObject& object) {
  for (const T* component : object.GetComponents<T>()) {
    if (component->enabled()) return true;
  }
  return false;
}

bool StopsRaycasts(const GameObject& object) {
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (group->enabled() && !group->blocksRaycasts) return true;
  }
  return false;
}

// Collects hits in drawing order (bottom first); whole branches a group hides are skipped.
void Collect(const GameObject& object, bool underCanvas, Vec2 screen, std::vector<Graphic*>& hits) {
  if (object.isDestroying() || !object.activeInHierarchy() || StopsRaycasts(object)) return;
  underCanvas = underCanvas || HasEnabled<Canvas>(object);
  if (underCanvas) {
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
      if (graphic->isActiveAndEnabled() && graphic->raycastTarget && graphic->ScreenRect().Contains(screen)) {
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
