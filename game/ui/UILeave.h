#pragma once
// The leave confirmation over the menu: Cancel goes back, Confirm quits the app.
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Button.h"

class UILeave : public engine::Component {
 public:
  SJ_COMPONENT(UILeave);

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> cancel;
  engine::Ref<engine::Button> confirm;

  void Cancel();
  void Confirm();

 protected:
  void Start() override;
};
