#pragma once
// Keeps at most one of its toggles on: tabs, a choice of skin. Without allowSwitchOff it also
// keeps at least one on, so the choice is never empty: the one on cannot be switched off, and
// at Start the first toggle is turned on if none is. Its toggles are the active ones of the
// scene whose group is this.
#include <vector>

#include "engine/scene/FieldRegistry.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
 public:
  SJ_COMPONENT(ToggleGroup);

  bool allowSwitchOff = false;

  std::vector<Toggle*> Toggles() const;
  // The toggles that are on (at most one once the group has settled).
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
  // Turns the others off because `toggle` came on.
  void NotifyToggleOn(Toggle& toggle);
  // Leaves exactly one on (the first that is) or, without allowSwitchOff and none on, turns
  // the first on.
  void EnsureValidState();

 protected:
  void Start() override { EnsureValidState(); }
};

}  // namespace engine
