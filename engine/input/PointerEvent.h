#pragma once
// One pointer event as a receiver sees it, in screen pixels (origin top-left, y down).
#include "engine/base/Math.h"

namespace engine {

class GameObject;

struct PointerEvent {
  Vec2 position{0, 0};       // where the pointer is now
  Vec2 pressPosition{0, 0};  // where this press began
  Vec2 delta{0, 0};          // movement since the previous event of this press
  GameObject* target = nullptr;  // the object whose receiver took the press
};

}  // namespace engine
