#pragma once
// What a component implements to take pointer presses, beside deriving from Component:
//
//   class PlugDrag : public Component, public PointerReceiver { ... };
//
// The receiver that took a press (see InputSystem) gets every drag and the release of it,
// wherever the pointer goes; OnClick follows the release when the pointer came up over the
// same receiver it went down on.
#include "engine/input/PointerEvent.h"

namespace engine {

class PointerReceiver {
 public:
  virtual ~PointerReceiver() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnClick(const PointerEvent&) {}
};

}  // namespace engine
