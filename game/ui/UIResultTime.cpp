/*
 * Presents the outcome of a time trial, with current and best time and boards, and pays out its
 * coins. EnableUIResult must run for each opening: it rearms collecting_, fills the labels and
 * draws the 2x or 3x offer. A watched video leads to Reward or NextStage, and the Next button to
 * NextStage; the first to arrive sets collecting_ and computes the amounts, then runs
 * GetMoneyAnimation and CloseAfterPayout. The helpers at the top turn float values into label
 * text.
 */
#include "game/ui/UIResultTime.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "engine/base/Random.h"
#include "engine/base/FloatChars.h"
#include "game/core/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/CoinShower.h"
#include "game/ui/ResultScreenSupport.h"
#include "game/ui/ResultScreenValues.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIManager.h"
#include "game/util/Chronos.h"

using namespace result_screen;

namespace {

constexpr float TRIAL_CLOSE_AFTER = 1.0f;

// Whole seconds, truncated; a value no clock can reach (not a number, negative, past the int
// range) reads as its nearest sane bound so the label never comes from an undefined cast.
long long WholeSeconds(float seconds) {
  // Infinity fails this test along with NaN, so it reads as 0 and not as the upper bound.
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  // LLONG_MAX / 2 is 2^62 - 1, which rounds to 2^62 as a float. Any float below that fits a long
  // long, so the cast that follows is well defined.
  if (seconds >= static_cast<float>(LLONG_MAX / 2)) return LLONG_MAX / 2;
  return static_cast<long long>(seconds);
}

// The shortest text that reads back as the same float: 7 prints "7", 7.5 prints "7.5".
std::string GeneralFloat(float value) {
  char text[64];
  const auto written = engine::ToChars(text, text + sizeof text, value);
  // ToChars gives back the end of the text, so the string is built from that range and needs no
  // terminating zero.
  return std::string(text, written.ptr);
}

}  // namespace

SJ_REGISTER_COMPONENT(UIResultTime, "UIResultTime") {
  fields.Add("anim", &UIResultTime::anim)
      .Add("nextStage", &UIResultTime::nextStage)
      .Add("watchAds", &UIResultTime::watchAds)
      .Add("coinText", &UIResultTime::coinText)
      .Add("rewardText", &UIResultTime::rewardText)
      .Add("timeSurvived", &UIResultTime::timeSurvived)
      .Add("bestTimeSurvived", &UIResultTime::bestTimeSurvived)
      .Add("boardComplete", &UIResultTime::boardComplete)
      .Add("bestBoardComplete", &UIResultTime::bestBoardComplete)
      .Add("ads2x", &UIResultTime::ads2x)
      .Add("ads3x", &UIResultTime::ads3x)
      .Add("offerCaptions", &UIResultTime::offerCaptions)
      .Add("temp", &UIResultTime::temp)
      .Add("tempTotalCoin", &UIResultTime::tempTotalCoin)
      .Add("getCoin", &UIResultTime::getCoin)
      .Add("coinObj", &UIResultTime::coinObj)
      .Add("tripleAds", &UIResultTime::tripleAds);
  fields.Operation("WatchAds", &UIResultTime::WatchAds)
      .Operation("NextStage", &UIResultTime::NextStage)
      .Operation("RaycastTarget", &UIResultTime::RaycastTarget);
}

// 125.9 becomes 125 whole seconds and prints "2m 5s". Seconds are not padded and minutes do not
// roll over into hours, so 3725 prints "62m 5s".
std::string UIResultTime::MinutesSeconds(float seconds) {
  const long long whole = WholeSeconds(seconds);
  // Floor(t / 60) of a non-negative t is the whole minutes of its whole seconds.
  return std::to_string(whole / 60) + "m " + std::to_string(whole % 60) + "s";
}

void UIResultTime::Start() {
  anim = gameObject().GetComponent<engine::Animator>();
  // The listeners hold a Ref and resolve it on each click, so they do nothing once the screen is
  // gone.
  engine::Ref<UIResultTime> self(this);
  if (nextStage) nextStage->onClick.AddListener([self] {
      if (UIResultTime* screen = self.get()) screen->NextStage();
    });
  for (const engine::Ref<engine::Button>& button : watchAds) {
    if (button) button->onClick.AddListener([self] {
        if (UIResultTime* screen = self.get()) screen->WatchAds();
      });
  }
}

void UIResultTime::EnableUIResult() {
  // Allows one payout for this opening; both paths to a payout return early while it is true.
  collecting_ = false;
  SetInteractable(nextStage.get(), true);
  AdsManager* ads = AdsManager::Instance();
  const bool videoReady = ads && ads->IsRewardedVideoReady();
  // Both video buttons follow the readiness found at opening; WatchAds asks again when one is
  // tapped.
  for (const engine::Ref<engine::Button>& button : watchAds) SetInteractable(button.get(), videoReady);
  ScreenKit::PlaySFX(SFX::WIN);
  ScreenKit::SetActive(ParentObjectOf(watchAds[0].get()), true);

  ScreenKit::SetText(coinText.get(), std::to_string(CurrentMoney()));
  ScreenKit::SetText(rewardText.get(), RewardLabel(CurrentTempMoney()));

  GameManager* game = GameManager::Instance();
  // Without a GameManager the times and board counts all read as zero, and the labels are still
  // written.
  const float survived = game ? game->totalTimePlayTimeTrial : 0.0f;
  const float best = game ? game->BestTime() : 0.0f;
  ScreenKit::SetText(timeSurvived.get(), "Current: " + MinutesSeconds(survived));
  ScreenKit::SetText(bestTimeSurvived.get(), "Best: " + MinutesSeconds(best));
  ScreenKit::SetText(boardComplete.get(), "Current: " + std::to_string(game ? game->totalStageTimeTrial : 0));
  // The best board count is a float. GeneralFloat prints 12 as "12", where std::to_string would
  // give "12.000000".
  ScreenKit::SetText(bestBoardComplete.get(), "Best: " + GeneralFloat(game ? game->BestBoard() : 0.0f));

  // Kept in the field until the payout, so that Reward multiplies by the same offer the icons
  // show.
  tripleAds = engine::Random::Value() > 0.5f;
  ScreenKit::SetActive(ads2x.get(), !tripleAds);
  ScreenKit::SetActive(ads3x.get(), tripleAds);
  ShowOfferCaptions(offerCaptions, tripleAds);
}

void UIResultTime::WatchAds() {
  ScreenKit::Tap();
  ScreenKit::SendAnalytics("rv_attempt", "rv_place", "multiply");
  AdsManager* ads = AdsManager::Instance();
  if (!ads || !ads->IsRewardedVideoReady()) return;
  ScreenKit::SendAnalytics("rv_rewarded", "rv_place", "multiply");
  engine::Ref<UIResultTime> self(this);
  // The video can outlive the screen, so both callbacks go through the Ref. The first pays the
  // multiplied coins, the second the plain amount.
  ads->ShowRewardedVideo(
      [self] {
        if (UIResultTime* screen = self.get()) screen->Reward();
      },
      [self] {
        if (UIResultTime* screen = self.get()) screen->NextStage();
      });
}

void UIResultTime::Reward() {
  // A collect already under way keeps its payout alone.
  if (collecting_) return;
  collecting_ = true;
  const int k = tripleAds ? 3 : 2;
  const int coins = CurrentTempMoney() * k;
  // With 40 coins tripled and a balance of 500, coins is 120, temp 20 and tempTotalCoin 620.
  temp = coins / 6;
  tempTotalCoin = CurrentMoney() + coins;
  // The label changes to the multiplied amount before the shower starts, so it matches what is
  // being paid.
  ScreenKit::SetText(rewardText.get(), RewardLabel(coins));
  GetMoneyAnimation();
  CloseAfterPayout();
}

void UIResultTime::NextStage() {
  if (collecting_) return;
  // Set before anything else, so a repeated tap or a late video callback cannot start a second
  // payout.
  collecting_ = true;
  ScreenKit::Tap();
  SetInteractable(nextStage.get(), false);
  const int coins = CurrentTempMoney();
  // 50 coins give 8, and the remainder of 2 is dropped here; tempTotalCoin adds the full 50.
  temp = coins / 6;
  tempTotalCoin = CurrentMoney() + coins;
  GetMoneyAnimation();
  CloseAfterPayout();
}

void UIResultTime::CloseAfterPayout() {
  engine::Ref<UIResultTime> self(this);
  // The wait starts together with the coin shower. If the screen is gone when it ends, neither the
  // animation nor the transition is started.
  Chronos::WaitOnRealtimeSecond(
      [self] {
        UIResultTime* screen = self.get();
        if (!screen) return;
        if (screen->anim) screen->anim->Play("Close");
        if (UIManager* ui = UIManager::Instance()) ui->StartTransition();
      },
      TRIAL_CLOSE_AFTER);
}

void UIResultTime::GetMoneyAnimation() {
  // The blocker goes up before the shower, so taps cannot interfere with it; RaycastTarget takes
  // it down again.
  RaiseBlocker(true);
  // Both amounts must be set before this call, which is why Reward and NextStage compute them
  // first.
  CoinShower::Run(getCoin, coinObj.get(), temp, tempTotalCoin, coinText.get());
}

void UIResultTime::RaycastTarget() { RaiseBlocker(false); }
