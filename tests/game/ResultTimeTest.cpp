// The time-trial result screen: times and board counts beside the bests, its video analytics
// and the way home after the payout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Animator.h"
#include "tests/game/ResultScreenFixture.h"

namespace {

using result_test::Event;
using result_test::Video;

// Checks the time text on its own, then finishes a trial, opens the screen and compares its labels
// with the game manager's figures, and last follows the video and the payout. Opening fills the
// labels, so the trial and its figures have to be in place first. The event checks count what is
// on file before an action and compare everything written after it, so an extra event fails as
// surely as a missing one.
class ResultTime : public result_test::ResultFixture {};

TEST_F(ResultTime, MinutesAndSecondsAreTruncatedPlainNumbers) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Fractions are dropped, not rounded, so 59.9 stays at 59 seconds. Minutes run on past the hour:
  // 3725.9 is 62 * 60 + 5.9, hence "62m 5s". A negative time reads as zero.
  for (const Case& c : {Case{65.4f, "1m 5s"}, Case{59.9f, "0m 59s"}, Case{120.0f, "2m 0s"}, Case{0.0f, "0m 0s"},
                        Case{3725.9f, "62m 5s"}, Case{-3.0f, "0m 0s"}}) {
    EXPECT_EQ(UIResultTime::MinutesSeconds(c.seconds), c.text) << c.seconds;
  }
}

TEST_F(ResultTime, ScreenShowsTheRunBesideTheBests) {
  struct Case {
    float time;
    int boards;
    float bestTime;
    float bestBoard;
    std::vector<std::string> texts;  // current time, best time, boards, best boards
  };
  const std::vector<Case> cases = {
      {65.4f, 3, 120.0f, 7.0f, {"Current: 1m 5s", "Best: 2m 0s", "Current: 3", "Best: 7"}},
      {59.9f, 0, 59.9f, 7.5f, {"Current: 0m 59s", "Best: 0m 59s", "Current: 0", "Best: 7.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[0]);
    // The trial is finished before the figures are set, so whatever finishing it records is
    // overwritten by the case's own values. The coins on offer are left alone: 3 boards show 300,
    // and 0 boards still show a reward of 0.
    OfferTrialCoins(c.boards);
    game->totalTimePlayTimeTrial = c.time;
    game->BestTime(c.bestTime);
    game->BestBoard(c.bestBoard);
    game->Money(250);
    Open(resultTime);
    EXPECT_EQ(resultTime->timeSurvived->text(), c.texts[0]);
    EXPECT_EQ(resultTime->bestTimeSurvived->text(), c.texts[1]);
    EXPECT_EQ(resultTime->boardComplete->text(), c.texts[2]);
    EXPECT_EQ(resultTime->bestBoardComplete->text(), c.texts[3]);
    EXPECT_EQ(resultTime->coinText->text(), "250");
    EXPECT_EQ(resultTime->rewardText->text(), "<sprite=28> " + std::to_string(100 * c.boards));
    EXPECT_EQ(resultTime->ads3x->activeSelf(), resultTime->tripleAds);
    EXPECT_EQ(resultTime->ads2x->activeSelf(), !resultTime->tripleAds);
    resultTime->gameObject().SetActive(false);
  }
}

TEST_F(ResultTime, VideoSendsNoButtonClick) {
  for (const engine::AdMode mode : {engine::AdMode::Ready, engine::AdMode::None}) {
    SCOPED_TRACE(std::string(engine::AdModeName(mode)));
    app->services().ads().SetMode(mode);
    Open(resultTime);
    app->AdvanceFrame();
    const bool ready = mode == engine::AdMode::Ready;
    EXPECT_EQ(resultTime->watchAds[0]->interactable, ready);
    EXPECT_EQ(resultTime->watchAds[1]->interactable, ready);
    EXPECT_TRUE(resultTime->watchAds[0]->transform().parent()->gameObject().activeSelf());
    const std::size_t mark = Events().size();
    // Called directly, not tapped, because without an ad both buttons are not interactable. The
    // attempt is recorded in either mode, the reward only when an ad was ready.
    resultTime->WatchAds();
    std::vector<Event> expected = {Video("rv_attempt")};
    if (ready) expected.push_back(Video("rv_rewarded"));
    EXPECT_EQ(EventsSince(mark), expected);
    // Lets what the video started run out, then lowers the blocker and hides the screen, so the
    // second mode begins from the same state.
    app->AdvanceSeconds(5);
    ui->RaycastTarget(false);
    resultTime->gameObject().SetActive(false);
  }
}

TEST_F(ResultTime, NextPaysTheBoardsAndGoesHomeASecondLater) {
  // A balance that is not zero shows that the payout is added to it: 5 + 3 * 100 = 305.
  game->Money(5);
  OfferTrialCoins(3);
  Open(resultTime);
  app->AdvanceFrame();
  const std::size_t mark = Events().size();
  Tap(resultTime->nextStage->gameObject());
  EXPECT_TRUE(ui->RaycastShown()) << "the shower raises the blocker";
  EXPECT_FALSE(resultTime->nextStage->interactable);
  EXPECT_EQ(resultTime->temp, 50);
  EXPECT_EQ(resultTime->tempTotalCoin, 305);
  // The two waits bracket the way home: the curtain is still down after 0.8 seconds and up by 1.4.
  app->AdvanceSeconds(0.8);
  EXPECT_FALSE(curtain->activeSelf());
  app->AdvanceSeconds(0.6);
  EXPECT_TRUE(curtain->activeSelf());
  EXPECT_EQ(resultTime->anim->currentState(), "Close");
  EXPECT_EQ(game->Money(), 305);
  EXPECT_TRUE(EventsSince(mark).empty()) << "collecting sends no event";
}

}  // namespace
