#include "game/ui/UITutorial.h"

#include "game/core/GameManager.h"

SJ_REGISTER_COMPONENT(UITutorial, "UITutorial") {
  fields.Add("anim", &UITutorial::anim);
  fields.Operation("SetActiveFalse", &UITutorial::SetActiveFalse).Operation("CloseTutorial", &UITutorial::CloseTutorial);
}

void UITutorial::Init() {
  if (auto* own = gameObject().GetComponent<engine::Animator>()) anim = own;
}

void UITutorial::CloseTutorial() {
  if (!gameObject().activeInHierarchy()) return;
  // Without a closing animation nothing would ever call SetActiveFalse: close at once.
  if (!anim || !anim->states.Find("Close")) {
    SetActiveFalse();
    return;
  }
  anim->Play("Close");
}

void UITutorial::SetActiveFalse() {
  // Kept in the player record, stored with its next save.
  if (GameManager* game = GameManager::Instance()) game->Tutorial(false);
  gameObject().SetActive(false);
}
