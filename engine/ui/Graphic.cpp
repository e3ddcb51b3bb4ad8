/*
 * Answers from the current parent chain on each call, so nothing here needs refreshing after a
 * reparent.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* Graphic::canvas() const { return Canvas::RootOf(gameObject()); }

Rect Graphic::ScreenRect() const { return RectTransform::ScreenRectOf(gameObject()); }

Color Graphic::DrawnColor() const {
  Color drawn = color;
  // Scales a copy; the authored colour stays as it is.
  drawn.a *= CanvasGroup::AlphaOf(gameObject());
  return drawn;
}

}  // namespace engine
