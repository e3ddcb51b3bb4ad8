#pragma once
// The full-screen curtain over a level exchange: the level transition (shrink, load the next
// level, back to play) and the home transition (back to the menu).
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Image.h"

class UITransition : public engine::Component {
 public:
  SJ_COMPONENT(UITransition);

  engine::Ref<engine::Image> background;

  void StartTransition(float delay);
  void StartTransition();
  engine::StagedRoutine _StartTransition(float delay);
  engine::StagedRoutine _StartTransition();
};
