/*
 * Records once, in Awake, where each top-anchored child was authored, then lays the rows out from
 * those records whenever the panel is enabled and on each late update. Since a pass starts from
 * authored positions and not from current ones, repeating it adds no drift, and a row shown again
 * returns to its place.
 */
#include "game/ui/CollapsingColumn.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

SJ_REGISTER_COMPONENT(CollapsingColumn, "CollapsingColumn") {}

void CollapsingColumn::Awake() {
  const engine::RectTransform* own = gameObject().GetComponent<engine::RectTransform>();
  authoredHeight_ = own ? own->sizeDelta.y : 0;
  for (engine::Transform* child : transform().children()) {
    engine::RectTransform* rect = child->gameObject().GetComponent<engine::RectTransform>();
    if (!rect || rect->anchorMin.y != 0 || rect->anchorMax.y != 0) continue;
    // With y at 50, pivot 0.5 and height 20, the top edge is 40.
    const float top = rect->anchoredPosition.y - rect->pivot.y * rect->sizeDelta.y;
    rows_.push_back({engine::Ref<engine::RectTransform>(rect), top, rect->anchoredPosition.y});
  }
  // Arrange carries one running total down the list and expects equal tops side by side, so it
  // depends on this order.
  std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.top < b.top; });
}

void CollapsingColumn::OnEnable() { Arrange(); }

void CollapsingColumn::LateUpdate() { Arrange(); }

void CollapsingColumn::Arrange() {
  float removed = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    engine::RectTransform* rect = rows_[i].child.get();
    if (!rect) continue;
    // Placed before the visibility test, so hidden children are kept in step too.
    rect->anchoredPosition.y = rows_[i].authoredY - removed;
    if (rect->gameObject().activeSelf()) continue;
    // A hidden child gives up its row unless a shown child shares it.
    const auto sameRow = [&](const Row& other) {
      return other.top == rows_[i].top && other.child && other.child->gameObject().activeSelf();
    };
    if (std::any_of(rows_.begin(), rows_.end(), sameRow)) continue;
    const auto next = std::find_if(rows_.begin() + static_cast<std::ptrdiff_t>(i) + 1, rows_.end(),
                                   [&](const Row& other) { return other.top > rows_[i].top; });
    // The last row's room runs to the panel's foot.
    const float below = next != rows_.end() ? next->top : authoredHeight_;
    // Rows sharing this top are all hidden: count the row once, at its last child.
    const bool lastOfRow = i + 1 == rows_.size() || rows_[i + 1].top != rows_[i].top;
    // With tops 0, 40 and 100 in a panel 150 high, hiding the middle row removes 60: the third
    // moves up by 60 and the panel becomes 90 high.
    if (lastOfRow) removed += below - rows_[i].top;
  }
  if (engine::RectTransform* own = gameObject().GetComponent<engine::RectTransform>()) {
    own->sizeDelta.y = authoredHeight_ - removed;
  }
}
