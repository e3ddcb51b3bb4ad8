/*
 * Computes an element's pixel rect from its anchors, pivot and offsets. ScreenRectOf gathers the
 * ancestors below the root canvas, then feeds each rect to Place as the parent of the next one
 * down.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"

namespace engine {

SJ_REGISTER_COMPONENT(RectTransform, "RectTransform") {
  fields.Add("anchorMin", &RectTransform::anchorMin)
      .Add("anchorMax", &RectTransform::anchorMax)
      .Add("pivot", &RectTransform::pivot)
      .Add("sizeDelta", &RectTransform::sizeDelta)
      .Add("anchoredPosition", &RectTransform::anchoredPosition);
}

// Fractions apply to the parent's pixels, while sizeDelta and anchoredPosition are scaled first.
// With the default values in a parent 1080 wide at scale 2, the anchor box is a point at 540, the
// width is 200 and the left edge lands at 540 - 200 * 0.5 = 440.
Rect RectTransform::Place(const Rect& parent, float scale) const {
  const Vec2 origin{parent.x, parent.y};
  const Vec2 extent{parent.width, parent.height};
  const Vec2 boxMin = origin + anchorMin * extent;
  const Vec2 boxMax = origin + anchorMax * extent;
  const Vec2 size = (boxMax - boxMin) + sizeDelta * scale;
  const Vec2 pivotAt = boxMin + (boxMax - boxMin) * pivot + anchoredPosition * scale;
  const Vec2 corner = pivotAt - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::ScreenRectOf(const GameObject& object) {
  // Walk up to where the layout starts (the root canvas, or the top of the tree), then lay the
  // chain out downwards, so the canvas scale is found once.
  const Canvas* root = Canvas::RootOf(object);
  std::vector<const GameObject*> chain;
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    // The root canvas stays out of the chain: its rect comes from ScreenRect, so a RectTransform
    // on the same object has no effect here.
    if (root && &at->gameObject() == &root->gameObject()) break;
    chain.push_back(&at->gameObject());
  }

  Rect rect;
  float scale = 1.0f;
  if (root) {
    rect = root->ScreenRect();
    scale = root->ScaleFactor();
  } else {
    const Display& display = Display::Main();
    rect = {0, 0, static_cast<float>(display.width()), static_cast<float>(display.height())};
  }
  // The chain was gathered child first, so it is read backwards to have each parent's rect ready.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (const RectTransform* layout = (*it)->GetComponent<RectTransform>()) rect = layout->Place(rect, scale);
  }
  return rect;
}

}  // namespace engine
