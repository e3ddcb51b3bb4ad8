#pragma once
// The in-game panel of the limited-move mode: level and moves made against the limit.
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class UIGameplayMove : public engine::Component {
 public:
  SJ_COMPONENT(UIGameplayMove);

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> home;
  engine::Ref<engine::Button> retry;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> moveText;
  engine::Ref<engine::GameObject> notif;

  void EnableUIGameplay();
  void UpdateUIGameplay();
  void Retry();
  void Home();

 protected:
  void Start() override;
};
