#pragma once
// A marker that board templates carry: two numbers, x and y, set in the editor; no behaviour.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/FieldRegistry.h"

class Floor : public engine::Component {
 public:
  SJ_COMPONENT(Floor);

  std::int32_t x = 0;
  std::int32_t y = 0;
};
