#pragma once
// One event as a front-end queues it: the pointer going down, moving or coming up at a screen
// point (pixels, origin top-left, y down), or a key going down. Observers of the input system
// see these; recordings are lists of them.
#include "engine/base/Math.h"
#include "engine/input/Key.h"

namespace engine {

struct InputEvent {
  enum class Type { Down, Move, Up, Key };

  Type type = Type::Down;
  Vec2 position{0, 0};    // pointer events
  Key key = Key::Unknown;  // key events

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace engine
