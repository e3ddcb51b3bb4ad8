/*
 * Fills the main menu with values read from GameManager and turns button presses into game starts
 * and screen switches. Start hooks the buttons up; EnableUIMenu repaints the whole menu for an
 * opening, and Update then touches just the coin label. A mode button sets the mode flags, starts
 * the game, asks UIManager for a delayed switch and plays "Close" while that delay runs. A missing
 * GameManager or UIManager is skipped, and the rest of the press still happens.
 */
#include "game/ui/UIMenu.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIManager.h"
#include "game/util/MDL.h"

namespace {

// Doubles as the index of the instrument slot: progressionBar holds the five level segments at 0
// to 4 and the slot at 5.
constexpr int kGroup = 5;            // levels per instrument group
constexpr int kLastInstrumentGroup = 3;  // from group 4 on (level 20) the instrument slot goes
constexpr float kOpenGameDelay = 0.35f;

void ShowSprite(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
  if (image) image->sprite = sprite;
}

template <class Handler>
void Listen(const engine::Ref<engine::Button>& button, UIMenu* menu, Handler handler) {
  if (!button) return;
  // The listener keeps a Ref, not the raw pointer, and resolves it on each click, so a click after
  // the menu is gone does nothing.
  engine::Ref<UIMenu> self(menu);
  button->onClick.AddListener([self, handler] {
    if (UIMenu* target = self.get()) (target->*handler)();
  });
}

void RequestSwitch(UISTATE state, float delay) {
  if (UIManager* ui = UIManager::Instance()) ui->UIState(state, delay);
}

}  // namespace

SJ_REGISTER_COMPONENT(UIMenu, "UIMenu") {
  fields.Add("anim", &UIMenu::anim)
      .Add("setting", &UIMenu::setting)
      .Add("play", &UIMenu::play)
      .Add("limitedMove", &UIMenu::limitedMove)
      .Add("shop", &UIMenu::shop)
      .Add("timeTrial", &UIMenu::timeTrial)
      .Add("coin", &UIMenu::coin)
      .Add("level", &UIMenu::level)
      .Add("shopNotif", &UIMenu::shopNotif)
      .Add("progressionBar", &UIMenu::progressionBar)
      .Add("instrumentImg", &UIMenu::instrumentImg)
      .Add("progressionBarSpr", &UIMenu::progressionBarSpr)
      .Add("instrumentSpr", &UIMenu::instrumentSpr)
      .Add("currentStageBar", &UIMenu::currentStageBar);
  fields.Operation("Play", &UIMenu::Play)
      .Operation("TimeTrials", &UIMenu::TimeTrials)
      .Operation("LimitedMove", &UIMenu::LimitedMove)
      .Operation("Setting", &UIMenu::Setting)
      .Operation("Shop", &UIMenu::Shop);
}

void UIMenu::Start() {
  if (auto* own = gameObject().GetComponent<engine::Animator>()) anim = own;
  Listen(setting, this, &UIMenu::Setting);
  Listen(play, this, &UIMenu::Play);
  Listen(timeTrial, this, &UIMenu::TimeTrials);
  Listen(shop, this, &UIMenu::Shop);
  Listen(limitedMove, this, &UIMenu::LimitedMove);
}

void UIMenu::EnableUIMenu() {
  UIManager* ui = UIManager::Instance();
  // Runs before canBuy is read for the shop badge below, so the badge reflects anything this call
  // changes there.
  if (ui) ui->UpdateShopPrice();
  const GameManager* game = GameManager::Instance();
  const int money = game ? game->Money() : 0;
  const int latest = game ? game->LatestLevel() : 0;
  const int current = game ? game->Level() : 0;

  ShowMoney(money);
  ScreenKit::SetActive(shopNotif.get(), ui && ui->canBuy);
  ScreenKit::SetText(level.get(), "Level " + std::to_string(latest));

  // Wipes the previous opening: segments 0 to 4 go back to the empty sprite and all markers go
  // off. Slot 5 keeps its sprite.
  for (std::size_t k = 0; k < progressionBar.size(); ++k) {
    if (k != progressionBar.size() - 1) ShowSprite(progressionBar[k], progressionBarSpr[0]);
    if (k < currentStageBar.size()) ScreenKit::SetActive(currentStageBar[k].get(), false);
  }
  // Level 12 gives 2, so segments 0 and 1 are lit. Level 10 gives 0, which means a full group, so
  // the branch below lights all five.
  const int reached = ScreenKit::FloorMod(current, kGroup);
  for (int k = 0; k < reached; ++k) ShowSprite(progressionBar[static_cast<std::size_t>(k)], progressionBarSpr[1]);
  if (reached == 0) {
    for (int k = 0; k < kGroup; ++k) ShowSprite(progressionBar[static_cast<std::size_t>(k)], progressionBarSpr[1]);
  }
  // Level 12 marks segment 1 and level 10 marks segment 4. With level 0 a plain % would give -1,
  // which the cast would turn into a huge index.
  ScreenKit::SetActive(currentStageBar[static_cast<std::size_t>(ScreenKit::FloorMod(current - 1, kGroup))].get(), true);

  engine::Image* slot = progressionBar[kGroup].get();
  if (ScreenKit::FloorDiv(current, kGroup) > kLastInstrumentGroup) {
    if (slot) slot->gameObject().SetActive(false);
    return;
  }
  if (slot) slot->gameObject().SetActive(true);
  // Levels 1 to 5 give instrument 0 and level 6 gives 1. This goes by the latest level while the
  // bar goes by the current one, and latest 0 gives -1, hence the range check.
  const int instrument = ScreenKit::FloorDiv(latest - 1, kGroup);
  if (instrument < 0 || instrument >= static_cast<int>(instrumentSpr.size())) {
    MDL::LogWarning(gameObject().name() + ": UIMenu has no instrumentSpr " + std::to_string(instrument));
    if (instrumentImg) instrumentImg->sprite = nullptr;
    return;
  }
  ShowSprite(instrumentImg, instrumentSpr[static_cast<std::size_t>(instrument)]);
}

void UIMenu::Update() {
  const GameManager* game = GameManager::Instance();
  // Comparing with the balance last shown avoids rebuilding the label text on frames where nothing
  // changed.
  if (game && game->Money() != shownMoney_) ShowMoney(game->Money());
}

void UIMenu::ShowMoney(int money) {
  shownMoney_ = money;
  ScreenKit::SetText(coin.get(), std::to_string(money));
}

void UIMenu::Play() {
  ScreenKit::Tap();
  GameManager* game = GameManager::Instance();
  ScreenKit::SendAnalytics("button_click", "button_name", "start");
  if (game) ScreenKit::SendAnalytics("level_start", "level", std::to_string(game->LatestLevel()));
  if (game) {
    // The mode flags are set before StartGame, so it already sees the chosen mode.
    game->isLimitMove = false;
    game->isTimeTrial = false;
    game->StartGame(false);
  }
  RequestSwitch(UISTATE::INGAME, kOpenGameDelay);
  if (anim) anim->Play("Close");
}

void UIMenu::TimeTrials() {
  ScreenKit::Tap();
  ScreenKit::SendAnalytics("button_click", "button_name", "start_time_trial");
  ScreenKit::SendAnalytics("tt_start");
  if (GameManager* game = GameManager::Instance()) {
    game->isLimitMove = false;
    game->isTimeTrial = true;
    // The limit and both totals start afresh for each trial; UIResultTime later shows these two
    // totals as the "Current" values.
    game->timeTrialCurrTimeLimit = 60;
    game->totalStageTimeTrial = 0;
    game->totalTimePlayTimeTrial = 0;
    game->StartGame(true);
  }
  RequestSwitch(UISTATE::INGAME_TIME, kOpenGameDelay);
  if (anim) anim->Play("Close");
}

void UIMenu::LimitedMove() {
  ScreenKit::Tap();
  if (GameManager* game = GameManager::Instance()) {
    game->isLimitMove = true;
    game->StartGame(false);
  }
  RequestSwitch(UISTATE::INGAME, kOpenGameDelay);
  if (anim) anim->Play("Close");
}

void UIMenu::Setting() {
  ScreenKit::Tap();
  ScreenKit::SendAnalytics("button_click", "button_name", "setting");
  RequestSwitch(UISTATE::SETTINGS, 0);
}

void UIMenu::Shop() {
  if (anim) anim->Play("Close");
  ScreenKit::SendAnalytics("button_click", "button_name", "shop");
  ScreenKit::PlaySFX(SFX::ACCEPT);
  RequestSwitch(UISTATE::SHOP, kOpenGameDelay);
  ScreenKit::Vibrate();
}
