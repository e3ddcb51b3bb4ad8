/*
 * Presents a finished level's coins and instrument progress, pays the coins out and hands over to
 * the next transition. EnableUIResult must run for each opening, because it clears collecting_ and
 * draws the offer that Reward later pays. WatchAds leads to Reward or NextStage, and a tap on Next
 * goes straight to NextStage; whichever comes first takes collecting_, works out the amounts,
 * starts the coin shower and schedules the close. The instrument steps run apart from this:
 * GetNewInstrument animates the progress, and NextInstrument resets the display for the following
 * instrument.
 */
#include "game/ui/UIResult.h"

#include <string>

#include "engine/base/Random.h"
#include "engine/routine/Waits.h"
#include "game/core/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/CoinShower.h"
#include "game/ui/InstrumentProgress.h"
#include "game/ui/ResultScreenSupport.h"
#include "game/ui/ResultScreenValues.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIManager.h"
#include "game/util/Chronos.h"

using namespace result_screen;

namespace {

constexpr int LAST_INSTRUMENT = 3;  // the screen shows the progress toward instruments 0 to 3
// Shared by both bars and the percent count; separate values would let them drift apart.
constexpr float FILL_SECONDS = 0.4f;
constexpr float CLOSE_AFTER = 1.0f;

}  // namespace

SJ_REGISTER_COMPONENT(UIResult, "UIResult") {
  fields.Add("anim", &UIResult::anim)
      .Add("nextStage", &UIResult::nextStage)
      .Add("watchAds", &UIResult::watchAds)
      .Add("coinText", &UIResult::coinText)
      .Add("rewardText", &UIResult::rewardText)
      .Add("percent", &UIResult::percent)
      .Add("ads2x", &UIResult::ads2x)
      .Add("ads3x", &UIResult::ads3x)
      .Add("offerCaptions", &UIResult::offerCaptions)
      .Add("temp", &UIResult::temp)
      .Add("tempTotalCoin", &UIResult::tempTotalCoin)
      .Add("getCoin", &UIResult::getCoin)
      .Add("coinObj", &UIResult::coinObj)
      .Add("instrumentImg", &UIResult::instrumentImg)
      .Add("instrumentBG", &UIResult::instrumentBG)
      .Add("instrumentFill", &UIResult::instrumentFill)
      .Add("tripleAds", &UIResult::tripleAds)
      .Add("fill", &UIResult::fill);
  fields.Operation("WatchAds", &UIResult::WatchAds)
      .Operation("NextStage", &UIResult::NextStage)
      .Operation("GetNewInstrument", &UIResult::GetNewInstrument)
      .Operation("NextInstrument", &UIResult::NextInstrument)
      .Operation("RaycastTarget", &UIResult::RaycastTarget);
}

void UIResult::Start() {
  // Replaces whatever the registered field held. Without an Animator on this object anim is empty,
  // and the close then skips its animation.
  anim = gameObject().GetComponent<engine::Animator>();
  engine::Ref<UIResult> self(this);
  if (nextStage) nextStage->onClick.AddListener([self] {
      if (UIResult* screen = self.get()) screen->NextStage();
    });
  for (const engine::Ref<engine::Button>& button : watchAds) {
    if (button) button->onClick.AddListener([self] {
        if (UIResult* screen = self.get()) screen->WatchAds();
      });
  }
}

void UIResult::EnableUIResult() {
  // Reopens the screen for one payout. Left true from the last opening, it would make both
  // NextStage and Reward return at once.
  collecting_ = false;
  SetInteractable(nextStage.get(), true);
  AdsManager* ads = AdsManager::Instance();
  const bool videoReady = ads && ads->IsRewardedVideoReady();
  for (const engine::Ref<engine::Button>& button : watchAds) SetInteractable(button.get(), videoReady);
  ScreenKit::PlaySFX(SFX::WIN);
  // The offer is shown even when no video is ready; its buttons are then just not interactable.
  ScreenKit::SetActive(ParentObjectOf(watchAds[0].get()), true);

  ScreenKit::SetText(coinText.get(), std::to_string(CurrentMoney()));
  ScreenKit::SetText(rewardText.get(), RewardLabel(CurrentTempMoney()));

  // Drawn once per opening and kept in the field, so the multiplier Reward pays is the one whose
  // icon and captions are on screen.
  tripleAds = engine::Random::Value() > 0.5f;
  ScreenKit::SetActive(ads2x.get(), !tripleAds);
  ScreenKit::SetActive(ads3x.get(), tripleAds);
  ShowOfferCaptions(offerCaptions, tripleAds);

  // A count of an earlier opening has no say over this one.
  StopPercentage();
  const int n = CurrentLevel();
  // Level 19 gives 3 and still shows progress; level 20 gives 4, so both the picture and the bar
  // are hidden and the rest is skipped.
  if (InstrumentProgress::FloorDiv(n, 5) > LAST_INSTRUMENT) {
    ShowProgressDisplay(ObjectOf(instrumentImg[0].get()), percent.get(), false);
    ScreenKit::SetActive(ParentObjectOf(fill.get()), false);
    return;
  }
  ScreenKit::SetActive(ParentObjectOf(fill.get()), true);
  // A fill still running from an earlier opening would write over the opening amounts set below.
  StopFill(instrumentImg[1].get());
  StopFill(fill.get());
  ShowInstrument(InstrumentProgress::OpeningIndex(n));

  const float opening = InstrumentProgress::OpeningFill(n);
  if (engine::Image* bar = instrumentImg[1].get()) bar->SetFillAmount(opening);
  if (engine::Image* bar = fill.get()) bar->SetFillAmount(opening);
  ScreenKit::SetText(percent.get(), PercentText(InstrumentProgress::OpeningPercent(n)));
}

bool UIResult::ShowInstrument(int index) {
  std::shared_ptr<engine::Sprite> background = SpriteAt(instrumentBG, index, "Result", "instrumentBG");
  std::shared_ptr<engine::Sprite> filled = SpriteAt(instrumentFill, index, "Result", "instrumentFill");
  // An instrument without its pictures is not shown at all rather than as blank rects.
  const bool shown = background && filled;
  ShowProgressDisplay(ObjectOf(instrumentImg[0].get()), percent.get(), shown);
  if (!shown) return false;
  if (engine::Image* image = instrumentImg[0].get()) image->sprite = background;
  if (engine::Image* image = instrumentImg[1].get()) image->sprite = filled;
  return true;
}

void UIResult::WatchAds() {
  ScreenKit::Tap();
  ScreenKit::SendAnalytics("button_click", "button_name", "multiply");
  ScreenKit::SendAnalytics("rv_attempt", "rv_place", "multiply");
  AdsManager* ads = AdsManager::Instance();
  // Readiness is asked again here, since it may have changed after the buttons were enabled.
  // Without a video nothing is paid and the screen stays open for another choice.
  if (!ads || !ads->IsRewardedVideoReady()) return;
  ScreenKit::SendAnalytics("rv_rewarded", "rv_place", "multiply");
  engine::Ref<UIResult> self(this);
  // The first callback pays the multiplied coins, the second the plain ones through NextStage.
  // Should both arrive, collecting_ lets just the first one pay.
  ads->ShowRewardedVideo(
      [self] {
        if (UIResult* screen = self.get()) screen->Reward();
      },
      [self] {
        if (UIResult* screen = self.get()) screen->NextStage();
      });
}

void UIResult::Reward() {
  // A collect already under way (Next tapped while the video played) keeps its payout alone.
  if (collecting_) return;
  collecting_ = true;
  const int k = tripleAds ? 3 : 2;
  const int coins = CurrentTempMoney() * k;
  // With 50 coins tripled, coins is 150 and temp 25. Integer division drops any remainder from
  // temp, so tempTotalCoin is worked out from the full amount instead of from six times temp.
  temp = coins / 6;
  tempTotalCoin = CurrentMoney() + coins;
  ScreenKit::SetText(rewardText.get(), RewardLabel(coins));
  GetMoneyAnimation();
  CloseAfterPayout();
}

void UIResult::NextStage() {
  // Guards against a second tap and against a video callback that comes after a payout has begun.
  if (collecting_) return;
  collecting_ = true;
  RaiseBlocker(true);
  ScreenKit::Tap();
  SetInteractable(nextStage.get(), false);
  ScreenKit::SendAnalytics("button_click", "button_name", "next_stage");
  const int coins = CurrentTempMoney();
  // For 100 coins temp is 16, and six of those make 96; tempTotalCoin still includes all 100.
  temp = coins / 6;
  tempTotalCoin = CurrentMoney() + coins;
  GetMoneyAnimation();
  CloseAfterPayout();
}

void UIResult::CloseAfterPayout() {
  engine::Ref<UIResult> self(this);
  // The second counts from the start of the coin shower, not from its end. The Ref is resolved
  // when the wait is over, so a screen destroyed meanwhile is left alone and no transition starts.
  Chronos::WaitOnRealtimeSecond(
      [self] {
        UIResult* screen = self.get();
        if (!screen) return;
        if (screen->anim) screen->anim->Play("Close");
        if (UIManager* ui = UIManager::Instance()) ui->StartTransition(0.0f);
      },
      CLOSE_AFTER);
}

void UIResult::GetMoneyAnimation() {
  // Blocks input before the coins fly. The blocker stays up on this screen until RaycastTarget is
  // called.
  RaiseBlocker(true);
  CoinShower::Run(getCoin, coinObj.get(), temp, tempTotalCoin, coinText.get());
}

void UIResult::GetNewInstrument() {
  const int n = CurrentLevel();
  if (InstrumentProgress::NextIndex(n) > LAST_INSTRUMENT) return;
  // Running animations are stopped first, or the old and new ones would write to the same image
  // and label.
  StopFill(instrumentImg[1].get());
  StopPercentage();
  percentage_ = StartRoutine(Percentage());

  const float target = InstrumentProgress::TargetFill(n);
  // Levels 6 and 11 give 0 here: a group of five has just been filled, so the fill carries a
  // callback that brings up the new instrument. Level 7 gives 1 and fills without it.
  if (InstrumentProgress::Mod(n - 1, 5) != 0) {
    AnimateFill(instrumentImg[1].get(), target, FILL_SECONDS);
  } else {
    AnimateFill(instrumentImg[1].get(), target, FILL_SECONDS, [] {
      if (UIManager* ui = UIManager::Instance()) ui->GetInstrument(true);
    });
  }
  AnimateFill(fill.get(), target, FILL_SECONDS);
}

engine::StagedRoutine UIResult::Percentage() {
  // Counted by time beside the fill started with it, so count and bar end together.
  const engine::TweenHandle count =
      CountPercent(percent.get(), InstrumentProgress::OpeningPercent(CurrentLevel()), FILL_SECONDS);
  // The tween does the counting; the routine just stays alive as long as the tween does.
  while (count.isActive()) {
    co_await engine::WaitForNextFrame{};
  }
}

void UIResult::StopPercentage() {
  // Stopping the routine alone would leave the tween writing to the label, so each is stopped
  // separately.
  StopRoutine(percentage_);
  StopCount(percent.get());
}

void UIResult::NextInstrument() {
  const int n = CurrentLevel();
  // A count still running would write over what is shown next.
  StopPercentage();
  if (InstrumentProgress::NextIndex(n) > LAST_INSTRUMENT) {
    ShowProgressDisplay(ObjectOf(instrumentImg[0].get()), percent.get(), false);
    return;
  }
  // The result is ignored: if the pictures are missing the display is hidden, and the bars and
  // label are still reset to zero.
  ShowInstrument(InstrumentProgress::NextIndex(n));
  StopFill(instrumentImg[1].get());
  if (engine::Image* bar = instrumentImg[1].get()) bar->SetFillAmount(0);
  StopFill(fill.get());
  if (engine::Image* bar = fill.get()) bar->SetFillAmount(0);
  ScreenKit::SetText(percent.get(), "0%");
}

// Lowers the blocker raised for the payout. It is registered as an operation, so it can be called
// by name.
void UIResult::RaycastTarget() { RaiseBlocker(false); }
