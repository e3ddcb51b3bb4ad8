#pragma once
// Groups the instruments of a board template under one object; no behaviour of its own.
#include <vector>

#include "engine/scene/FieldRegistry.h"

class LightBulb;

class InstrumentParent : public engine::Component {
 public:
  SJ_COMPONENT(InstrumentParent);
  std::vector<engine::Ref<LightBulb>> lightbulbs;
};
