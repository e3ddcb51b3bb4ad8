// The coin shower and the payouts of the two result screens: the balance climbs by `temp` at
// each of five landings and the sixth sets the exact total, so exactly TempMoney x k is paid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/Animator.h"
#include "game/ui/CoinShower.h"
#include "tests/game/ResultScreenFixture.h"

namespace {

using result_test::CentreOf;

class ResultPayout : public result_test::ResultFixture {
 protected:
  // Runs frames until the six icons have landed, checking the balance and its label after
  // every frame against the landings so far.
  void WatchLandings(const std::vector<engine::Ref<engine::RectTransform>>& icons, const engine::Text& label,
                     int start, int temp, int total) {
    int seen = 0;
    for (int frame = 0; frame < 240 && seen < CoinShower::ICONS; ++frame) {
      app->AdvanceFrame();
      const int landed = HiddenIcons(icons);
      ASSERT_LE(landed - seen, 1) << "two icons landed in one frame";
      seen = landed;
      const int expected = landed == CoinShower::ICONS ? total : start + temp * landed;
      ASSERT_EQ(game->Money(), expected) << "after " << landed << " landings";
      if (landed > 0) {
        ASSERT_EQ(label.text(), std::to_string(expected));
      }
    }
    ASSERT_EQ(seen, CoinShower::ICONS);
  }
};

TEST_F(ResultPayout, ShowerAddsTempFiveTimesAndSetsTheTotalAtTheSixthLanding) {
  struct Case {
    int temp;
    int total;
  };
  // 100 coins plain, 300 for x3, 200 for x2 (33 * 5 = 165: the sixth landing adds 35), none.
  for (const Case& c : {Case{16, 1100}, Case{50, 1300}, Case{33, 1200}, Case{0, 1000}}) {
    SCOPED_TRACE("temp " + std::to_string(c.temp));
    game->Money(1000);
    result->gameObject().SetActive(true);
    const std::uint64_t pulses = haptics().pulseCount();
    CoinShower::Run(result->getCoin, result->coinObj.get(), c.temp, c.total, result->coinText.get());
    WatchLandings(result->getCoin, *result->coinText, 1000, c.temp, c.total);
    EXPECT_EQ(haptics().pulseCount() - pulses, 6u) << "one vibration per landing";
    EXPECT_EQ(game->GetUserData().money, c.total);
  }
}

TEST_F(ResultPayout, IconsScatterByWholeStepsThenLandOnTheBalanceIcon) {
  game->Money(0);
  result->gameObject().SetActive(true);
  CoinShower::Run(result->getCoin, result->coinObj.get(), 1, 6, result->coinText.get());
  // The scatter (0.2 s) is over and the flight (after 0.3 s) has not begun.
  app->AdvanceSeconds(0.25);
  bool anyMoved = false;
  for (const auto& icon : result->getCoin) {
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->gameObject().activeSelf());
    const engine::Vec2 at = icon->anchoredPosition;
    EXPECT_GE(at.x, -80);
    EXPECT_LT(at.x, 80);
    EXPECT_GE(at.y, -120);
    EXPECT_LT(at.y, 120);
    EXPECT_FLOAT_EQ(at.x, std::round(at.x));
    EXPECT_FLOAT_EQ(at.y, std::round(at.y));
    anyMoved = anyMoved || at != engine::Vec2{0, 0};
  }
  EXPECT_TRUE(anyMoved);

  app->AdvanceSeconds(1.2);
  const engine::Vec2 home = CentreOf(engine::RectTransform::ScreenRectOf(*result->coinObj));
  for (const auto& icon : result->getCoin) {
    EXPECT_FALSE(icon->gameObject().activeSelf());
    const engine::Vec2 centre = CentreOf(icon->ScreenRect());
    EXPECT_NEAR(centre.x, home.x, 0.5f);
    EXPECT_NEAR(centre.y, home.y, 0.5f);
  }
  EXPECT_EQ(game->Money(), 6);
}

TEST_F(ResultPayout, ShowerRunsOnRealTimeWhileTheGameIsPaused) {
  game->Money(10);
  result->gameObject().SetActive(true);
  app->clock().SetTimeScale(0);
  CoinShower::Run(result->getCoin, result->coinObj.get(), 5, 40, result->coinText.get());
  app->AdvanceSeconds(1.5);
  EXPECT_EQ(game->Money(), 40);
}

TEST_F(ResultPayout, MissingIconStillLandsItsCoins) {
  game->Money(0);
  OfferTrialCoins(1);
  result->getCoin[2] = nullptr;
  result->getCoin.pop_back();  // five icons left in the list, one of them empty
  Open(result);
  result->NextStage();
  app->AdvanceSeconds(1.5);
  EXPECT_EQ(game->Money(), 100);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "coin icon 2"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "coin icon 5"));
}

struct Collect {
  const char* name;
  int k;  // 1: Next; 2 or 3: the video's offer
};

TEST_F(ResultPayout, BothResultScreensPayTempMoneyTimesTheOffer) {
  for (const Collect& c : {Collect{"next", 1}, Collect{"video x2", 2}, Collect{"video x3", 3}}) {
    for (const bool trial : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (trial ? " on the time-trial result" : " on the level result"));
      game->Money(500);
      OfferTrialCoins(1);
      engine::Animator* anim = nullptr;
      const engine::Text* reward = nullptr;
      int temp = 0;
      int total = 0;
      auto collect = [&](auto* screen) {
        Open(screen);
        app->AdvanceFrame();
        screen->tripleAds = c.k == 3;
        if (c.k == 1) {
          screen->NextStage();
        } else {
          screen->WatchAds();
        }
        app->AdvanceSeconds(app->services().ads().videoSeconds() + 1.5);
        anim = screen->anim.get();
        reward = screen->rewardText.get();
        temp = screen->temp;
        total = screen->tempTotalCoin;
      };
      if (trial) {
        collect(resultTime);
      } else {
        collect(result);
      }
      EXPECT_EQ(temp, 100 * c.k / 6);
      EXPECT_EQ(total, 500 + 100 * c.k);
      EXPECT_EQ(game->Money(), 500 + 100 * c.k);
      ASSERT_NE(reward, nullptr);
      EXPECT_EQ(reward->text(), "<sprite=28> " + std::to_string(100 * c.k));
      // A second after the payout began the screen closes and the curtain comes.
      ASSERT_NE(anim, nullptr);
      EXPECT_EQ(anim->currentState(), "Close");
      EXPECT_TRUE(curtain->activeSelf());
      curtain->SetActive(false);
      result->gameObject().SetActive(false);
      resultTime->gameObject().SetActive(false);
    }
  }
}

TEST_F(ResultPayout, NoCoinsOnOfferStillFliesTheIconsAndKeepsTheBalance) {
  game->Money(77);
  OfferTrialCoins(0);
  Open(result);
  app->AdvanceFrame();
  const std::uint64_t pulses = haptics().pulseCount();
  result->NextStage();
  WatchLandings(result->getCoin, *result->coinText, 77, 0, 77);
  EXPECT_EQ(haptics().pulseCount() - pulses, 7u) << "the tap and six landings";
}

}  // namespace
