#pragma once
// Where a UI element sits inside its parent's rect, beside the object's Transform (which UI
// layout does not read). Everything is measured like the screen: from the top-left, y down.
//
//   anchorMin, anchorMax   corners of the anchor box, as fractions of the parent rect
//                          ((0,0) its top-left, (1,1) its bottom-right)
//   sizeDelta              what the rect adds to the anchor box's size (with both anchors
//                          together: the size itself)
//   pivot                  the point of the rect, as a fraction of its size, that is placed...
//   anchoredPosition       ...this far from the matching point of the anchor box
//
// Sizes and offsets are reference units of the canvas (see Canvas). An object under a canvas
// without a RectTransform fills its parent's rect; a root canvas fills its screen area.
#include "engine/base/Math.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

class RectTransform : public Component {
 public:
  SJ_COMPONENT(RectTransform);

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{0, 0};

  // This element's rect on screen, in pixels.
  Rect ScreenRect() const { return ScreenRectOf(gameObject()); }
  // The rect these values give inside `parent`, at `scale` pixels per reference unit.
  Rect Place(const Rect& parent, float scale) const;

  // Any object's rect on screen: laid out by its RectTransform if it has one, else its
  // parent's rect. Outside every canvas the chain starts from the whole screen at 1:1.
  static Rect ScreenRectOf(const GameObject& object);
};

}  // namespace engine
