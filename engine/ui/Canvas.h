#pragma once
// The root of a piece of UI. The layout is authored at a reference resolution (portrait
// 1080 x 1920 by default) and shown on Display::Main() at the largest uniform scale that fits
// the whole reference area on screen, min(screenW / refW, screenH / refH), centred: on a
// wider or taller screen than the reference the spare pixels form equal bars on both sides.
// Every size and offset under a canvas is in reference units; the scale turns them into
// pixels.
//
// A canvas below another enabled canvas is a nested one: it lays out like any other element
// of its parent and shares the outer canvas's scale.
#include "engine/base/Math.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

class Display;

class Canvas : public Component {
 public:
  SJ_COMPONENT(Canvas);

  Vec2 referenceResolution{1080, 1920};

  // Pixels per reference unit on the current screen (Display::Main()), or on `display`.
  float ScaleFactor() const;
  float ScaleFactorOn(const Display& display) const;
  // The reference area as it lands on the screen, in pixels (origin top-left, y down).
  Rect ScreenRect() const;
  Rect ScreenRectOn(const Display& display) const;
  bool isRoot() const;

  // The outermost enabled canvas at or above `object`; null outside every canvas.
  static Canvas* RootOf(const GameObject& object);
};

}  // namespace engine
