/*
 * Folds the settings of the enabled groups on an object and its ancestors into one answer, walking
 * the parent chain anew on each call. Where there is no group, the starting values stand: alpha 1
 * and both permissions true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {

SJ_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup") {
  fields.Add("alpha", &CanvasGroup::alpha)
      .Add("interactable", &CanvasGroup::interactable)
      .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

namespace {

template <class Visit>
void ForEachGroup(const GameObject& object, Visit&& visit) {
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    for (const CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>()) {
      // A disabled group is skipped, but the groups above it still count.
      if (group->enabled()) visit(*group);
    }
  }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
  float alpha = 1.0f;
  // Clamping before multiplying keeps a group at 2 from cancelling one at 0.5: the result is 0.5,
  // not 1.
  ForEachGroup(object, [&alpha](const CanvasGroup& group) { alpha *= std::clamp(group.alpha, 0.0f, 1.0f); });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&allowed](const CanvasGroup& group) { allowed = allowed && group.interactable; });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&allowed](const CanvasGroup& group) { allowed = allowed && group.blocksRaycasts; });
  return allowed;
}

}  // namespace engine
