#pragma once
// The tutorial hint over the board until the player first presses a plug.
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"

class UITutorial : public engine::Component {
 public:
  SJ_COMPONENT(UITutorial);

  engine::Ref<engine::Animator> anim;

  void Init();
  void CloseTutorial();
  // Called by the end of the "Close" animation.
  void SetActiveFalse();
};
