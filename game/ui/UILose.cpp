#include "game/ui/UILose.h"

#include <string>

#include "engine/routine/Waits.h"
#include "game/core/GameManager.h"
#include "game/ui/CoinShower.h"
#include "game/ui/InstrumentProgress.h"
#include "game/ui/ResultScreenSupport.h"
#include "game/ui/ResultScreenValues.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIManager.h"
#include "game/util/Chronos.h"

using namespace result_screen;

namespace {

constexpr int LOSE_LAST_INSTRUMENT = 6;  // the lose screen shows the progress toward instruments 0 to 6
constexpr float LOSE_FILL_SECONDS = 0.4f;
constexpr float LOSE_CLOSE_AFTER = 1.0f;
constexpr float SWITCH_DELAY = 0.35f;

}  // namespace

SJ_REGISTER_COMPONENT(UILose, "UILose") {
  fields.Add("anim", &UILose::anim)
      .Add("retry", &UILose::retry)
      .Add("home", &UILose::home)
      .Add("coinText", &UILose::coinText)
      .Add("rewardText", &UILose::rewardText)
      .Add("percent", &UILose::percent)
      .Add("temp", &UILose::temp)
      .Add("tempTotalCoin", &UILose::tempTotalCoin)
      .Add("getCoin", &UILose::getCoin)
      .Add("coinObj", &UILose::coinObj)
      .Add("instrumentImg", &UILose::instrumentImg)
      .Add("instrumentBG", &UILose::instrumentBG)
      .Add("instrumentFill", &UILose::instrumentFill);
  fields.Operation("Retry", &UILose::Retry)
      .Operation("Home", &UILose::Home)
      .Operation("GetNewInstrument", &UILose::GetNewInstrument)
      .Operation("NextInstrument", &UILose::NextInstrument)
      .Operation("RaycastTarget", &UILose::RaycastTarget);
}

void UILose::Start() {
  anim = gameObject().GetComponent<engine::Animator>();
  engine::Ref<UILose> self(this);
  if (retry) retry->onClick.AddListener([self] {
      if (UILose* screen = self.get()) screen->Retry();
    });
  if (home) home->onClick.AddListener([self] {
      if (UILose* screen = self.get()) screen->Home();
    });
}

void UILose::EnableUIResult() {
  collecting_ = false;
  SetInteractable(retry.get(), true);
  SetInteractable(home.get(), true);
  // The result screens' jingle: there is no separate losing sound.
  ScreenKit::PlaySFX(SFX::WIN);
  ScreenKit::SetText(coinText.get(), std::to_string(CurrentMoney()));
  ScreenKit::SetText(rewardText.get(), "+" + std::to_string(CurrentTempMoney()));

  // A count of an earlier opening has no say over this one.
  StopPercentage();
  const int n = CurrentLevel();
  engine::GameObject* display = ObjectOf(instrumentImg[0].get());
  if (InstrumentProgress::FloorDiv(n, 5) > LOSE_LAST_INSTRUMENT) {
    ShowProgressDisplay(display, percent.get(), false);
    return;
  }
  StopFill(instrumentImg[1].get());
  // Level 1 has no instrument before it (index -1): the display is hidden, as planned, so
  // without the warning an authored table that is too short gets.
  const int index = InstrumentProgress::OpeningIndex(n);
  if (index < 0) {
    ShowProgressDisplay(display, percent.get(), false);
    return;
  }
  if (!ShowInstrument(index)) return;
  if (engine::Image* bar = instrumentImg[1].get()) bar->SetFillAmount(InstrumentProgress::OpeningFill(n));
  ScreenKit::SetText(percent.get(), PercentText(InstrumentProgress::OpeningPercent(n)));
}

bool UILose::ShowInstrument(int index) {
  std::shared_ptr<engine::Sprite> background = SpriteAt(instrumentBG, index, "Lose", "instrumentBG");
  std::shared_ptr<engine::Sprite> filled = SpriteAt(instrumentFill, index, "Lose", "instrumentFill");
  // An instrument without its pictures is not shown at all rather than as blank rects.
  const bool shown = background && filled;
  ShowProgressDisplay(ObjectOf(instrumentImg[0].get()), percent.get(), shown);
  if (!shown) return false;
  if (engine::Image* image = instrumentImg[0].get()) image->sprite = background;
  if (engine::Image* image = instrumentImg[1].get()) image->sprite = filled;
  return true;
}

void UILose::Retry() { Collect("retry", true); }

void UILose::Home() { Collect("home", false); }

void UILose::Collect(std::string buttonName, bool retryLevel) {
  // Retry and Home share one payout: whichever came first owns it.
  if (collecting_) return;
  collecting_ = true;
  RaiseBlocker(true);
  ScreenKit::Tap();
  const int coins = CurrentTempMoney();
  temp = coins / 6;
  tempTotalCoin = CurrentMoney() + coins;
  GetMoneyAnimation();
  ScreenKit::SendAnalytics("button_click", "button_name", buttonName);

  engine::Ref<UILose> self(this);
  Chronos::WaitOnRealtimeSecond(
      [self, retryLevel] {
        UILose* screen = self.get();
        if (!screen) return;
        if (screen->anim) screen->anim->Play("Close");
        GameManager* game = GameManager::Instance();
        UIManager* ui = UIManager::Instance();
        if (retryLevel) {
          if (game) game->RetryLevel();
          if (ui) ui->UIState(UISTATE::INGAME, SWITCH_DELAY);
        } else {
          if (game) game->Home();
          if (ui) ui->UIState(UISTATE::MENU, SWITCH_DELAY);
        }
      },
      LOSE_CLOSE_AFTER);
}

void UILose::GetMoneyAnimation() {
  // Retry and Home have raised the input blocker already.
  CoinShower::Run(getCoin, coinObj.get(), temp, tempTotalCoin, coinText.get());
}

void UILose::GetNewInstrument() {
  const int n = CurrentLevel();
  if (InstrumentProgress::NextIndex(n) > LOSE_LAST_INSTRUMENT) return;
  StopFill(instrumentImg[1].get());
  StopPercentage();
  percentage_ = StartRoutine(Percentage());
  if (InstrumentProgress::Mod(n - 1, 5) != 0) {
    AnimateFill(instrumentImg[1].get(), InstrumentProgress::TargetFill(n), LOSE_FILL_SECONDS);
  } else {
    AnimateFill(instrumentImg[1].get(), InstrumentProgress::TargetFill(n), LOSE_FILL_SECONDS, [] {
      if (UIManager* ui = UIManager::Instance()) ui->GetInstrument(true);
    });
  }
}

engine::StagedRoutine UILose::Percentage() {
  // Counted by time beside the fill started with it, so count and bar end together.
  const engine::TweenHandle count =
      CountPercent(percent.get(), InstrumentProgress::OpeningPercent(CurrentLevel()), LOSE_FILL_SECONDS);
  while (count.isActive()) {
    co_await engine::WaitForNextFrame{};
  }
}

void UILose::StopPercentage() {
  StopRoutine(percentage_);
  StopCount(percent.get());
}

void UILose::NextInstrument() {
  const int n = CurrentLevel();
  // A count still running would write over what is shown next.
  StopPercentage();
  if (InstrumentProgress::NextIndex(n) > LOSE_LAST_INSTRUMENT) {
    ShowProgressDisplay(ObjectOf(instrumentImg[0].get()), percent.get(), false);
    return;
  }
  if (!ShowInstrument(InstrumentProgress::NextIndex(n))) return;
  StopFill(instrumentImg[1].get());
  if (engine::Image* bar = instrumentImg[1].get()) bar->SetFillAmount(0);
  ScreenKit::SetText(percent.get(), "0%");
}

void UILose::RaycastTarget() { RaiseBlocker(false); }
