#pragma once
// A panel laid out top to bottom whose hidden rows take no room: a child that is switched off
// gives up its row (from its top to the top of the next row below it), everything below moves
// up by as much, and the panel itself grows shorter by the same. A dialog that shows a picture
// only some of the time (the lose screen's instrument) so reads as one finished panel either way.
//
// Rows are the children placed from the panel's top edge (both anchors at y 0), as authored;
// children side by side (two buttons) share a row. Children placed otherwise are left alone.
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/RectTransform.h"

class CollapsingColumn : public engine::Component {
 public:
  SJ_COMPONENT(CollapsingColumn);

  // Lays the rows out for the children shown now. Runs every frame before drawing; call it to
  // see the result at once.
  void Arrange();

 protected:
  void Awake() override;
  // Arranged as the panel shows, so its first frame is drawn (and tapped) laid out already.
  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Row {
    engine::Ref<engine::RectTransform> child;
    float top = 0;    // authored top edge, in the panel's reference units
    float authoredY = 0;
  };
  std::vector<Row> rows_;
  float authoredHeight_ = 0;
};
