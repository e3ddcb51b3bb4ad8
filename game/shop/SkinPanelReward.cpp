// The coins-for-a-video button of a skin panel: 2500 coins, paid as six coin icons land.
#include "game/shop/SkinPanel.h"

#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/effects/Haptics.h"
#include "game/services/AdsManager.h"
#include "game/shop/ShopSupport.h"
#include "game/ui/CoinShower.h"

namespace {

constexpr int VIDEO_REWARD = 2500;
// Six icons of 416 make 2496, four short of VIDEO_REWARD, so the exact target balance is carried
// separately in tempTotalCoin.
constexpr int COINS_PER_ICON = 416;

}  // namespace

// The button goes off before the video is requested, so a quick second tap cannot ask for another.
void SkinPanel::WatchAds() {
  if (engine::Button* video = watchAds.get()) video->interactable = false;
  shop_support::Play(SFX::ACCEPT);
  Haptics::Vibrate(Haptics::TAP_MS);
  shop_support::SendClick("get_coins");
  shop_support::Send("rv_attempt", "rv_place", "get_coins");

  AdsManager* adsManager = AdsManager::Instance();
  // Without a video the button stays off until the next price refresh.
  if (!adsManager || !adsManager->IsRewardedVideoReady()) return;
  const engine::Ref<SkinPanel> self(this);
  adsManager->ShowRewardedVideo(
      [self] {
        SkinPanel* panel = self.get();
        if (!panel) return;
        shop_support::Send("rv_rewarded", "rv_reward", "get_coins");
        // GetMoneyAnimation reads both amounts from these fields, so they must be set first. A
        // balance of 1000 gives a target of 3500.
        panel->temp = COINS_PER_ICON;
        panel->tempTotalCoin = shop_support::Money() + VIDEO_REWARD;
        panel->GetMoneyAnimation();
      },
      [self] {
        if (SkinPanel* panel = self.get()) panel->UpdatePrice();
      });
}

// Input stays blocked until CoinShower calls back; the price is refreshed only then.
void SkinPanel::GetMoneyAnimation() {
  RaiseBlocker(true);
  const engine::Ref<SkinPanel> self(this);
  CoinShower::Run(getCoin, coinObj.get(), temp, tempTotalCoin, money.get(), [self] {
    SkinPanel* panel = self.get();
    if (!panel) return;
    panel->RaiseBlocker(false);
    panel->UpdatePrice();
  });
}
