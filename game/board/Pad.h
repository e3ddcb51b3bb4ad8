#pragma once
// The board's base: one object per board skin, exactly one shown.
#include <vector>

#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"

class Pad : public engine::Component {
 public:
  SJ_COMPONENT(Pad);
  std::vector<engine::Ref<engine::GameObject>> pads;

  // Hides every pad, then shows pads[value] (an index outside the list shows none and warns).
  void ChangeSkin(int value);
};
