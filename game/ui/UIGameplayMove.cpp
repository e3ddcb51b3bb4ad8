/*
 * Shows the level and the moves made against the limit, and carries out Home and Retry for the
 * limited-move mode. UIManager calls EnableUIGameplay before it shows the panel, which starts the
 * count at zero; UpdateUIGameplay then rewrites it from the game manager's total. The limit is
 * read from the current board each time and not kept here. Both buttons are ignored while a result
 * is on the way.
 */
#include "game/ui/UIGameplayMove.h"

#include <string>

#include "game/board/LevelController.h"
#include "game/core/GameManager.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITutorial.h"

namespace {

constexpr float kMoveHomeDelay = 0.35f;

// The board belongs to the game manager and is looked up on each call, so no pointer to an earlier
// level's board is kept. Callers must allow for null.
const LevelController* BoardOnScreen() {
  const GameManager* game = GameManager::Instance();
  return game ? game->GetLevelController() : nullptr;
}

// The board's result is on the way: the panel's buttons stand still.
bool MoveResultOnTheWay() {
  const GameManager* game = GameManager::Instance();
  return game && game->IsResultOnTheWay();
}

// The move limit of the board on screen; 0 when there is none.
int MoveLimit() {
  const LevelController* board = BoardOnScreen();
  return board ? board->limitMove : 0;
}

template <class Handler>
void Listen(const engine::Ref<engine::Button>& button, UIGameplayMove* panel, Handler handler) {
  if (!button) return;
  // Each click looks the panel up through this reference, so the listener may outlive the panel.
  engine::Ref<UIGameplayMove> self(panel);
  button->onClick.AddListener([self, handler] {
    if (UIGameplayMove* target = self.get()) (target->*handler)();
  });
}

}  // namespace

SJ_REGISTER_COMPONENT(UIGameplayMove, "UIGameplayMove") {
  fields.Add("anim", &UIGameplayMove::anim)
      .Add("home", &UIGameplayMove::home)
      .Add("retry", &UIGameplayMove::retry)
      .Add("levelText", &UIGameplayMove::levelText)
      .Add("moveText", &UIGameplayMove::moveText)
      .Add("notif", &UIGameplayMove::notif);
  fields.Operation("Home", &UIGameplayMove::Home).Operation("Retry", &UIGameplayMove::Retry);
}

void UIGameplayMove::Start() {
  if (auto* own = gameObject().GetComponent<engine::Animator>()) anim = own;
  Listen(home, this, &UIGameplayMove::Home);
  Listen(retry, this, &UIGameplayMove::Retry);
}

void UIGameplayMove::EnableUIGameplay() {
  const GameManager* game = GameManager::Instance();
  UIManager* ui = UIManager::Instance();
  if (game && game->Tutorial() && ui) ScreenKit::SetActive(ui->tutorial.get(), true);
  ScreenKit::SetText(levelText.get(), "Lvl " + std::to_string(game ? game->Level() : 0));
  if (ui) ui->RaycastTarget(false);
  // The opening count is a fixed 0 and does not depend on TotalMoves. A limit of 20 reads "0/20";
  // with no board the label reads "0/0".
  ScreenKit::SetText(moveText.get(), "0/" + std::to_string(MoveLimit()));
  ScreenKit::SetActive(notif.get(), ui && ui->canBuy);
}

void UIGameplayMove::UpdateUIGameplay() {
  const GameManager* game = GameManager::Instance();
  // The label is rebuilt from the total, not stepped by one, so a repeated call does no harm: 3
  // moves of 20 read "3/20" however often this runs.
  ScreenKit::SetText(moveText.get(), std::to_string(game ? game->TotalMoves() : 0) + "/" + std::to_string(MoveLimit()));
}

void UIGameplayMove::Retry() {
  if (MoveResultOnTheWay()) return;
  ScreenKit::PlaySFX(SFX::ACCEPT);
  if (GameManager* game = GameManager::Instance()) game->RetryLevel();
  ScreenKit::Vibrate();
}

void UIGameplayMove::Home() {
  if (MoveResultOnTheWay()) return;
  ScreenKit::Tap();
  if (GameManager* game = GameManager::Instance()) game->Home();
  UIManager* ui = UIManager::Instance();
  if (ui) {
    // The menu switch hides this panel, so it is put off by 0.35 s to let the Close animation
    // started below be seen.
    ui->UIState(UISTATE::MENU, kMoveHomeDelay);
    if (UITutorial* hint = ui->GetUITutorial()) hint->CloseTutorial();
  }
  if (anim) anim->Play("Close");
}
