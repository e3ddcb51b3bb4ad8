#pragma once
// What UI draws: an Image or a Text. Drawing order is hierarchy order (depth-first, later on
// top), and the same order decides which graphic a press lands on (see UiRaycaster).
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether presses can land on this graphic; an image does by default, a text does not.
  bool raycastTarget = true;

  // The root canvas that draws this graphic; null outside every canvas (then nothing draws it).
  Canvas* canvas() const;
  Rect ScreenRect() const;
  // The colour as drawn: its alpha times that of the canvas groups above it.
  Color DrawnColor() const;

 protected:
  explicit Graphic(bool isRaycastTarget) : raycastTarget(isRaycastTarget) {}
};

}  // namespace engine
