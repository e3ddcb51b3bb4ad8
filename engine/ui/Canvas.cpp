/*
 * Turns a canvas's reference resolution into a scale and a pixel rect for a display, and finds the
 * canvas that governs an object. Nothing is cached: the forms without an argument ask
 * Display::Main() again on each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/Display.h"

namespace engine {

SJ_REGISTER_COMPONENT(Canvas, "Canvas") {
  fields.Add("referenceResolution", &Canvas::referenceResolution);
  fields.Add("fillScreen", &Canvas::fillScreen);
}

float Canvas::ScaleFactor() const { return ScaleFactorOn(Display::Main()); }

Rect Canvas::ScreenRect() const { return ScreenRectOn(Display::Main()); }

float Canvas::ScaleFactorOn(const Display& display) const {
  // A zero or negative reference would divide by zero; such a canvas shows at 1:1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // The smaller ratio makes both sides fit: 1080 x 1920 on a 1080 x 2400 display gives min(1,
  // 1.25) = 1.
  return std::min(static_cast<float>(display.width()) / referenceResolution.x,
                  static_cast<float>(display.height()) / referenceResolution.y);
}

Rect Canvas::ScreenRectOn(const Display& display) const {
  if (fillScreen) return {0, 0, static_cast<float>(display.width()), static_cast<float>(display.height())};
  const float scale = ScaleFactorOn(display);
  // A negative side becomes an empty one, still centred below.
  const float width = std::max(0.0f, referenceResolution.x) * scale;
  const float height = std::max(0.0f, referenceResolution.y) * scale;
  return {(static_cast<float>(display.width()) - width) * 0.5f,
          (static_cast<float>(display.height()) - height) * 0.5f, width, height};
}

bool Canvas::isRoot() const { return RootOf(gameObject()) == this; }

Canvas* Canvas::RootOf(const GameObject& object) {
  // The walk runs to the top of the tree, so the last enabled canvas found is the outermost; the
  // break only ends the search within one object.
  Canvas* outermost = nullptr;
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    for (Canvas* canvas : at->gameObject().GetComponents<Canvas>()) {
      if (canvas->enabled()) {
        outermost = canvas;
        break;
      }
    }
  }
  return outermost;
}

}  // namespace engine
