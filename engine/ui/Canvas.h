#pragma once
// The root of a piece of UI. The layout is authored at a reference resolution (portrait
// 1080 x 1920 by default) and shown on Display::Main() at the largest uniform scale that fits
// the whole reference area on screen, min(screenW / refW, screenH / refH). Every size and
// offset under a canvas is in reference units; the scale turns them into pixels.
//
// On a screen of another shape than the reference the spare pixels go one of two ways:
//   fillScreen off  the canvas is the reference area, centred, with equal bars on both sides
//   fillScreen on   the canvas covers the whole screen: as many reference units wider or taller
//                   than the reference as the spare pixels make, so what is anchored to an
//                   edge goes to that screen edge and what stretches covers the screen, while
//                   a layout made for the reference area still fits whole (a 9:21 phone gets a
//                   taller canvas, a 3:4 tablet a wider one).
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
  bool fillScreen = false;

  // Pixels per reference unit on the current screen (Display::Main()), or on `display`.
  float ScaleFactor() const;
  float ScaleFactorOn(const Display& display) const;
  // The canvas's area on the screen, in pixels (origin top-left, y down): the reference area
  // as it lands, or the whole screen with fillScreen.
  Rect ScreenRect() const;
  Rect ScreenRectOn(const Display& display) const;
  bool isRoot() const;

  // The outermost enabled canvas at or above `object`; null outside every canvas.
  static Canvas* RootOf(const GameObject& object);
};

}  // namespace engine
