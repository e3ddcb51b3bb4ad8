// The coins-for-a-video button of the skin panels.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/services/AdService.h"
#include "tests/game/ShopTestSupport.h"

namespace shop_test {
namespace {

class ShopReward : public ShopFixture {
 protected:
  void SetAdMode(engine::AdMode mode) { app->services().ads().SetMode(mode); }
  // Rereads the whole analytics log and drops the first `earlier` entries, so a test compares only
  // what its own presses sent. The clamp to the log's size gives an empty list, not an iterator
  // past the end, if the log is shorter than expected.
  std::vector<Event> EventsAfter(std::size_t earlier) const {
    const std::vector<Event> all = Events();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(earlier, all.size())), all.end()};
  }
};

TEST_F(ShopReward, AWatchedVideoPaysTwentyFiveHundredCoinsAsTheSixCoinsLand) {
  Open();
  ASSERT_EQ(gm->Money(), 100);
  OpenShop();
  Front(&UIShop::Wire);
  ASSERT_TRUE(ads->IsRewardedVideoReady());
  // Counted after the shop is open and the tab pressed, so their events stay out of the exact
  // comparison below.
  const std::size_t earlier = Events().size();
  wire().WatchAds();
  EXPECT_FALSE(wire().watchAds->interactable);

  std::vector<std::string> labels;
  bool blockedWhileFlying = true;
  // The predicate also samples the label as the app runs, adding an entry only when the text
  // changes.
  ASSERT_TRUE(app->AdvanceUntil(
      [&] {
        const std::string& shown = wire().money->text();
        // The blocker is checked only from the logged reward until the full balance, since the
        // last coin lowers it. One sample with it down leaves the flag false for good.
        if (!EventsNamed("rv_rewarded").empty() && gm->Money() != 2600) blockedWhileFlying &= blocker->activeSelf();
        if (labels.empty() || labels.back() != shown) labels.push_back(shown);
        return gm->Money() == 2600;
      },
      20));
  // The first entry is the label before the reward.
  labels.erase(labels.begin());
  // 2500 / 6 is 416 with 4 left over: five coins add 416 each, from 100 up to 2180, and the sixth
  // adds 420 to reach 2600.
  EXPECT_EQ(labels, (std::vector<std::string>{"516", "932", "1348", "1764", "2180", "2600"}));
  EXPECT_TRUE(blockedWhileFlying);
  EXPECT_FALSE(blocker->activeSelf());
  EXPECT_TRUE(wire().watchAds->interactable);  // the refresh after the last coin
  EXPECT_EQ(audio->PlayedCount(SFX::COIN), 6);
  for (const auto& coin : wire().getCoin) EXPECT_FALSE(coin->gameObject().activeSelf());

  const std::vector<Event> expected = {
      {"button_click", {{"button_name", "get_coins"}}},
      {"rv_attempt", {{"rv_place", "get_coins"}}},
      {"rv_rewarded", {{"rv_reward", "get_coins"}}},
  };
  EXPECT_EQ(EventsAfter(earlier), expected);

  Restart();
  EXPECT_EQ(gm->Money(), 2600);
}

TEST_F(ShopReward, WithoutAVideoThePressIsCountedAndTheButtonStaysOff) {
  Open();
  OpenShop();
  SetAdMode(engine::AdMode::None);
  app->AdvanceFrame();
  const std::size_t earlier = Events().size();
  board().WatchAds();
  // Long enough for a late reward to show up in the balance or the log.
  app->AdvanceSeconds(10);
  EXPECT_FALSE(board().watchAds->interactable);
  EXPECT_EQ(gm->Money(), 100);
  const std::vector<Event> expected = {
      {"button_click", {{"button_name", "get_coins"}}},
      {"rv_attempt", {{"rv_place", "get_coins"}}},
  };
  EXPECT_EQ(EventsAfter(earlier), expected);
  // The next refresh decides again.
  SetAdMode(engine::AdMode::Ready);
  app->AdvanceFrame();
  ui->UpdateShopPrice();
  EXPECT_TRUE(board().watchAds->interactable);
}

// In this mode a video is reported as ready, so the press gets as far as showing it. The failure
// must then turn the button back on, while a press with no video leaves it off.
TEST_F(ShopReward, AVideoThatFailsToShowRefreshesThePanelAndPaysNothing) {
  Open();
  OpenShop();
  SetAdMode(engine::AdMode::Fail);
  app->AdvanceFrame();
  ASSERT_TRUE(ads->IsRewardedVideoReady());  // it claims one
  pattern().WatchAds();
  EXPECT_FALSE(pattern().watchAds->interactable);
  app->AdvanceSeconds(5);
  EXPECT_TRUE(pattern().watchAds->interactable);
  EXPECT_EQ(gm->Money(), 100);
  EXPECT_TRUE(EventsNamed("rv_rewarded").empty());
  EXPECT_EQ(EventsNamed("rv_attempt").size(), 1u);
  EXPECT_FALSE(blocker->activeSelf());
}

}  // namespace
}  // namespace shop_test
