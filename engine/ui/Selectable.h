#pragma once
// What the widgets the pointer works (Button, Toggle, Slider) share: the interactable
// flag, which canvas groups above can overrule, and the press that turns into a click. A
// click is a press and a release over the same widget while it is interactable at both ends.
#include "engine/input/PointerReceiver.h"
#include "engine/scene/Component.h"

namespace engine {

class Selectable : public Component, public PointerReceiver {
 public:
  bool interactable = true;

  // Its own flag, active and enabled, and every canvas group above allowing interaction.
  bool IsInteractable() const;
  // Held down by the pointer right now (what a renderer shows as the pressed state).
  bool isPressed() const { return pressed_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnClick(const PointerEvent& event) override;

 protected:
  // A click landed (see above).
  virtual void OnClicked() {}
  void OnDisable() override { pressed_ = clickArmed_ = false; }

 private:
  bool pressed_ = false;
  bool clickArmed_ = false;  // released after an interactable press; the click may follow
};

}  // namespace engine
