#pragma once
// The in-game panel of normal levels, and (a second instance) of the time trial, whose timer
// and board labels the game manager writes.
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class UIGameplay : public engine::Component {
 public:
  SJ_COMPONENT(UIGameplay);

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> home;
  engine::Ref<engine::Button> retry;
  engine::Ref<engine::Text> levelText;  // may be absent
  engine::Ref<engine::Text> timer;
  engine::Ref<engine::Text> board;      // may be absent
  engine::Ref<engine::GameObject> notif;
  engine::Ref<engine::GameObject> increaseTime;   // may be absent
  engine::Ref<engine::GameObject> increaseBoard;  // may be absent

  void EnableUIGameplay();
  void Retry();
  void Home();

 protected:
  void Start() override;
};
