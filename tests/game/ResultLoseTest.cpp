// The lose screen: 50 consolation coins paid by the shower, Retry or Home (never both), and
// the instrument progress as it stood before the lost level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Animator.h"
#include "game/ui/CoinShower.h"
#include "tests/game/ResultScreenFixture.h"

namespace {

using result_test::Click;
using result_test::Event;

// Each test sets the level to the one just lost before it opens the screen, which derives the
// instrument progress from it.
class ResultLose : public result_test::ResultFixture {
 protected:
  engine::GameObject* display() const { return &lose->instrumentImg[0]->gameObject(); }
};

// Fifty coins in six landings give a step of 50 / 6 = 8. Five landings take 200 to 240, and the
// sixth sets the total of 250 directly, so the 2 coins lost in the division are paid as well.
TEST_F(ResultLose, RetryAndHomePayFiftyInSixLandingsThenLeave) {
  struct Case {
    const char* button;
    UISTATE state;
  };
  for (const Case& c : {Case{"retry", UISTATE::INGAME}, Case{"home", UISTATE::MENU}}) {
    SCOPED_TRACE(c.button);
    game->Money(200);
    OfferLossCoins();
    game->Level(3);
    Open(lose);
    app->AdvanceFrame();
    EXPECT_EQ(lose->rewardText->text(), "+50");
    EXPECT_EQ(lose->coinText->text(), "200");
    EXPECT_TRUE(lose->retry->interactable);
    EXPECT_TRUE(lose->home->interactable);

    const std::size_t mark = Events().size();
    Tap(std::string(c.button) == "retry" ? lose->retry->gameObject() : lose->home->gameObject());
    EXPECT_TRUE(ui->RaycastShown());
    EXPECT_EQ(lose->temp, 8);
    EXPECT_EQ(lose->tempTotalCoin, 250);

    int seen = 0;
    // Hidden icons count the landings, and the balance must match that count after every frame.
    // The 120 frames only bound the wait; the check after the loop catches a shower that did not
    // finish.
    for (int frame = 0; frame < 120 && seen < CoinShower::ICONS; ++frame) {
      app->AdvanceFrame();
      seen = HiddenIcons(lose->getCoin);
      ASSERT_EQ(game->Money(), seen == CoinShower::ICONS ? 250 : 200 + 8 * seen);
    }
    EXPECT_EQ(seen, CoinShower::ICONS);
    app->AdvanceSeconds(0.6);  // the switch 0.35 s after the close
    EXPECT_EQ(lose->anim->currentState(), "Close");
    EXPECT_EQ(ui->currState, c.state);
    EXPECT_EQ(EventsSince(mark), std::vector<Event>{Click(c.button)});
    EXPECT_EQ(game->Money(), 250);
    lose->gameObject().SetActive(false);
  }
}

// The second tap meets the blocker, and the direct call to Home must be refused by the screen
// itself. A balance of 50 rather than 100 and INGAME rather than MENU show that Retry kept the
// payout.
TEST_F(ResultLose, FirstButtonOwnsThePayout) {
  game->Money(0);
  OfferLossCoins();
  game->Level(3);
  Open(lose);
  app->AdvanceFrame();
  const std::size_t mark = Events().size();
  Tap(lose->retry->gameObject());
  Tap(lose->home->gameObject());
  lose->Home();  // nor a call that gets past the blocker
  app->AdvanceSeconds(2);
  EXPECT_EQ(EventsSince(mark), std::vector<Event>{Click("retry")});
  EXPECT_EQ(game->Money(), 50);
  EXPECT_EQ(ui->currState, UISTATE::INGAME);
}

// Losing level n puts the display at n - 2: instrument (n - 2) / 5 with (n - 2) % 5 steps of 20%.
// Level 34 gives 32, so instrument 6 at 40%, while 35 is already past the last one shown.
TEST_F(ResultLose, DisplayShowsTheProgressBeforeTheLostLevel) {
  struct Case {
    int lost;
    bool shown;
    int index;
    const char* percent;
    float fill;
  };
  const std::vector<Case> cases = {
      {2, true, 0, "0%", 0.0f},  {4, true, 0, "40%", 0.4f}, {6, true, 0, "80%", 0.8f},
      {7, true, 1, "0%", 0.0f},  {34, true, 6, "40%", 0.4f}, {35, false, 0, "", 0},
      {60, false, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lost level " + std::to_string(c.lost));
    game->Level(c.lost);
    Open(lose);
    EXPECT_EQ(display()->activeSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(lose->instrumentImg[0]->sprite, lose->instrumentBG[c.index]);
      EXPECT_EQ(lose->instrumentImg[1]->sprite, lose->instrumentFill[c.index]);
      EXPECT_EQ(lose->percent->text(), c.percent);
      EXPECT_FLOAT_EQ(lose->instrumentImg[1]->fillAmount(), c.fill);
    }
    lose->gameObject().SetActive(false);
  }
}

TEST_F(ResultLose, LossAtTheFirstLevelHidesTheDisplayInsteadOfReadingBeforeTheTables) {
  // Level 1 gives 1 - 2 = -1, which points before the first sprite.
  game->Level(1);
  lose->percent->SetText("untouched");
  Open(lose);
  EXPECT_FALSE(display()->activeSelf());
  EXPECT_EQ(lose->percent->text(), "untouched");
  // A planned case, not a content fault: nothing is read and nothing is warned about.
  EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "index -1"));
  // The rest of the screen is filled as usual.
  EXPECT_EQ(lose->rewardText->text(), "+" + std::to_string(game->TempMoney()));
  EXPECT_TRUE(lose->retry->interactable);

  // The next loss further on shows it again.
  lose->gameObject().SetActive(false);
  game->Level(7);
  Open(lose);
  EXPECT_TRUE(display()->activeSelf());
}

TEST_F(ResultLose, ProgressStepsAnimateAndTurnToTheNextInstrument) {
  game->Level(6);
  Open(lose);
  lose->GetNewInstrument();
  std::vector<std::string> counted;
  for (int frame = 0; frame < 90; ++frame) {
    app->AdvanceFrame();
    // Lists a text only when it changes. The first frame is listed whatever it says, so a front of
    // 81% also means the label had left 80% by then.
    if (counted.empty() || counted.back() != lose->percent->text()) counted.push_back(lose->percent->text());
  }
  ASSERT_EQ(counted.size(), 20u);
  EXPECT_EQ(counted.front(), "81%");
  EXPECT_EQ(counted.back(), "100%");
  EXPECT_NEAR(lose->instrumentImg[1]->fillAmount(), 1.0f, 1e-5f);
  EXPECT_TRUE(popUp->gameObject().activeSelf()) << "a full bar opens the reward pop-up";

  // The level is still 6, and (6 - 1) / 5 turns to instrument 1, empty.
  lose->NextInstrument();
  EXPECT_EQ(lose->instrumentImg[0]->sprite, lose->instrumentBG[1]);
  EXPECT_FLOAT_EQ(lose->instrumentImg[1]->fillAmount(), 0);
  EXPECT_EQ(lose->percent->text(), "0%");

  game->Level(36);
  lose->NextInstrument();
  EXPECT_FALSE(display()->activeSelf());
  lose->percent->SetText("after");
  // With the display gone this call must not write the label; half a second would let a count show
  // itself.
  lose->GetNewInstrument();
  app->AdvanceSeconds(0.5);
  EXPECT_EQ(lose->percent->text(), "after") << "no progress past the last instrument";
}

}  // namespace
