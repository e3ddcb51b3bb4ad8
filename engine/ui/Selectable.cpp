#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pressed_ = IsInteractable();
  clickArmed_ = false;
}

void Selectable::OnPointerUp(const PointerEvent&) {
  // The click, if any, comes right after the release; the press is remembered until then.
  clickArmed_ = pressed_;
  pressed_ = false;
}

void Selectable::OnClick(const PointerEvent&) {
  const bool armed = clickArmed_;
  clickArmed_ = false;
  if (armed && IsInteractable()) OnClicked();
}

}  // namespace engine
