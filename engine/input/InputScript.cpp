/*
 * Builds whole gestures from InputSystem's queueing calls; nothing is dispatched here.
 */
#include "engine/input/InputScript.h"

#include <algorithm>

#include "engine/input/InputSystem.h"

namespace engine {

void Tap(InputSystem& input, Vec2 screen) {
  input.PointerDown(screen);
  input.PointerUp(screen);
}

void Drag(InputSystem& input, Vec2 from, Vec2 to, int steps) {
  // Zero or negative counts become one, so a move to `to` still precedes the release.
  steps = std::max(1, steps);
  input.PointerDown(from);
  for (int step = 1; step <= steps; ++step) {
    input.PointerMove(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
  }
  input.PointerUp(to);
}

}  // namespace engine
