#pragma once
// An on/off switch (sound, music, vibration). A click flips it. onValueChanged runs only when
// the state really changes. In a group (see ToggleGroup) turning one on turns the others off.
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  SJ_COMPONENT(Toggle);

  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Refused (stays on) when this is the one toggle on in a group that allows no switch-off.
  void SetIsOn(bool on);
  // The same change without running onValueChanged (restoring saved settings); the group
  // still turns the others off, and they do notify.
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* group() const { return group_.get(); }
  // Joining while on turns the group's other toggles off.
  void SetGroup(ToggleGroup* group);

 protected:
  void OnClicked() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);

  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
