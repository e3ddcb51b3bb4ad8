#pragma once
// A tile of a skin panel: its skin number and the widgets the panel switches.
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"

class SkinButton : public engine::Component {
 public:
  SJ_COMPONENT(SkinButton);

  int skinID = 0;
  engine::Ref<engine::Toggle> selectedSkinToggle;
  engine::Ref<engine::GameObject> particle;
  engine::Ref<engine::GameObject> locked;

  // skinBought[type][skinID] = true, then the game manager saves the owned skins.
  void UnlockSkin(int type);
};
