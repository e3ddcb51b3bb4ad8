/*
 * Fills the in-game panel when it opens and carries out its two buttons. UIManager calls
 * EnableUIGameplay just before it shows the panel, and Start ties the buttons to Home and Retry.
 * Both do nothing while the game manager reports a result on the way, so a level cannot be left or
 * restarted from here in that time. Home leaves the level, asks UIManager for the menu and starts
 * the closing animation.
 */
#include "game/ui/UIGameplay.h"

#include <string>

#include "game/board/LevelController.h"
#include "game/core/GameManager.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITutorial.h"

namespace {

constexpr float kHomeDelay = 0.35f;
constexpr float kTrialHomeDelay = 2.0f;

// The board's result is on the way: the panel's buttons stand still.
bool ResultOnTheWay() {
  const GameManager* game = GameManager::Instance();
  return game && game->IsResultOnTheWay();
}

template <class Handler>
void Listen(const engine::Ref<engine::Button>& button, UIGameplay* panel, Handler handler) {
  if (!button) return;
  // The listener keeps a reference that it tests on each click, so a click that arrives after the
  // panel is gone does nothing.
  engine::Ref<UIGameplay> self(panel);
  button->onClick.AddListener([self, handler] {
    if (UIGameplay* target = self.get()) (target->*handler)();
  });
}

}  // namespace

SJ_REGISTER_COMPONENT(UIGameplay, "UIGameplay") {
  fields.Add("anim", &UIGameplay::anim)
      .Add("home", &UIGameplay::home)
      .Add("retry", &UIGameplay::retry)
      .Add("levelText", &UIGameplay::levelText)
      .Add("timer", &UIGameplay::timer)
      .Add("board", &UIGameplay::board)
      .Add("notif", &UIGameplay::notif)
      .Add("increaseTime", &UIGameplay::increaseTime)
      .Add("increaseBoard", &UIGameplay::increaseBoard);
  fields.Operation("Home", &UIGameplay::Home).Operation("Retry", &UIGameplay::Retry);
}

void UIGameplay::Start() {
  // An animator on this object wins over the registered one, which stays in use when the object
  // has none.
  if (auto* own = gameObject().GetComponent<engine::Animator>()) anim = own;
  Listen(home, this, &UIGameplay::Home);
  Listen(retry, this, &UIGameplay::Retry);
}

void UIGameplay::EnableUIGameplay() {
  const GameManager* game = GameManager::Instance();
  UIManager* ui = UIManager::Instance();
  if (game && game->Tutorial() && ui) ScreenKit::SetActive(ui->tutorial.get(), true);
  if (levelText) levelText->SetText("Level " + std::to_string(game ? game->Level() : 0));
  if (board) board->SetText("0");
  if (increaseBoard) {
    increaseBoard->SetActive(false);
    ScreenKit::SetActive(increaseTime.get(), false);
  }
  if (ui) {
    // This works out `canBuy` afresh, and `notif` is shown or hidden by that flag at the end, so
    // the call has to come first.
    ui->UpdateShopPrice();
    ui->RaycastTarget(false);
  }
  ScreenKit::SetActive(notif.get(), ui && ui->canBuy);
}

void UIGameplay::Retry() {
  if (ResultOnTheWay()) return;
  ScreenKit::PlaySFX(SFX::ACCEPT);
  if (GameManager* game = GameManager::Instance()) game->RetryLevel();
  ScreenKit::Vibrate();
}

void UIGameplay::Home() {
  if (ResultOnTheWay()) return;
  ScreenKit::Tap();
  GameManager* game = GameManager::Instance();
  // Read before leaving: going home ends the time trial.
  const bool trial = game && game->isTimeTrial;
  if (game) game->Home();
  UIManager* ui = UIManager::Instance();
  if (ui) {
    // UIState raises the input blocker at once and switches after the delay, which leaves Close
    // time to play. A time trial waits 2 s, a normal level 0.35 s.
    ui->UIState(UISTATE::MENU, trial ? kTrialHomeDelay : kHomeDelay);
    if (UITutorial* hint = ui->GetUITutorial()) hint->CloseTutorial();
  }
  if (anim) anim->Play("Close");
}
