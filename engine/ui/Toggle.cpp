/*
 * Flips an on/off state and keeps it consistent with an optional group. Clicks and both setters
 * meet in Set, which may refuse a change, then updates the state, the group and the listeners in
 * that order.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {
namespace {

bool AnotherIsOn(const ToggleGroup& group, const Toggle& self) {
  for (const Toggle* toggle : group.ActiveToggles()) {
    if (toggle != &self) return true;
  }
  return false;
}

}  // namespace

SJ_REGISTER_COMPONENT(Toggle, "Toggle") {
  fields.Add("interactable", &Toggle::interactable).Add("isOn", &Toggle::isOn_).Add("group", &Toggle::group_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetGroup(ToggleGroup* group) {
  group_ = group;
  if (group && isOn_) group->NotifyToggleOn(*this);
}

void Toggle::OnClicked() { SetIsOn(!isOn_); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* group = group_.get();
  // Switching off the one toggle on would leave a group that needs a choice with none.
  if (!on && group && !group->allowSwitchOff && !AnotherIsOn(*group, *this)) return;
  isOn_ = on;
  // isOn_ is already set here, so listeners of the toggles being turned off find this one on.
  if (on && group) group->NotifyToggleOn(*this);
  if (notify) onValueChanged.Invoke(on);
}

}  // namespace engine
