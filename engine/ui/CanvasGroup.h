#pragma once
// Settings for a whole branch of UI at once: a fading panel, a menu that must not take taps
// while it slides away. Each enabled group applies to its object and every descendant, and
// nested groups combine (alphas multiply; any group that says no wins).
#include "engine/scene/FieldRegistry.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  SJ_COMPONENT(CanvasGroup);

  float alpha = 1.0f;
  bool interactable = true;    // false: buttons, toggles and sliders below ignore the pointer
  bool blocksRaycasts = true;  // false: the branch is invisible to the pointer; presses go through

  // What the enabled groups at and above `object` add up to.
  static float AlphaOf(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine
