/*
 * Enforces the single choice among a group's toggles. No member list is stored: each query
 * searches the scene again, so toggles that join, leave or are disabled need no bookkeeping.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Toggle.h"

namespace engine {

SJ_REGISTER_COMPONENT(ToggleGroup, "ToggleGroup") { fields.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> members;
  if (!scene()) return members;
  for (Toggle* toggle : scene()->FindObjectsOfType<Toggle>()) {
    if (toggle->group() == this && toggle->isActiveAndEnabled()) members.push_back(toggle);
  }
  return members;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* toggle : Toggles()) {
    if (toggle->isOn()) on.push_back(toggle);
  }
  return on;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
  for (Toggle* other : Toggles()) {
    if (other != &toggle && other->isOn()) {
      // Straight to the state: the switch-off guard is for the toggle on, and that is `toggle`.
      other->isOn_ = false;
      // Sent even when the toggle that came on was set without notification.
      other->onValueChanged.Invoke(false);
    }
  }
}

void ToggleGroup::EnsureValidState() {
  const std::vector<Toggle*> members = Toggles();
  Toggle* keep = nullptr;
  for (Toggle* toggle : members) {
    if (toggle->isOn()) {
      // The first one found wins, so the search order decides which of several stays on.
      keep = toggle;
      break;
    }
  }
  if (!keep) {
    if (allowSwitchOff || members.empty()) return;
    // Goes through the normal setter, so its onValueChanged runs as well.
    members.front()->SetIsOn(true);
    return;
  }
  NotifyToggleOn(*keep);
}

}  // namespace engine
