#pragma once
// Scripted pointer gestures for tests and end-to-end runs: each queues the events a finger
// would make; the next Poll dispatches them.
#include "engine/base/Math.h"

namespace engine {

class InputSystem;

// Down and up at one point.
void Tap(InputSystem& input, Vec2 screen);
// Down at `from`, `steps` moves evenly along the way (the last one at `to`), up at `to`.
void Drag(InputSystem& input, Vec2 from, Vec2 to, int steps);

}  // namespace engine
