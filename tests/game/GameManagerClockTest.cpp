// The play clocks and the time trial's countdown: they run only while a board is live, the
// label shows whole seconds truncated toward zero, and a clock below zero ends the trial.
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "tests/game/GameManagerFixture.h"

namespace {

using gm_test::GameManagerFixture;

// Every test gets an opened stage with a marker text on the trial's label, so a label that was
// never written can be told from one that was.
class GameManagerClock : public GameManagerFixture {
 protected:
  void SetUp() override {
    GameManagerFixture::SetUp();
    Open();
    trialPanel->timer->SetText("untouched");
  }
  // Sets the countdown's state directly, so no map has to be loaded. Calling it again rearms the
  // clock, which lets one test run several cases on the same game manager.
  void StartTrialClock(float secondsLeft) {
    gm->isTimeTrial = true;
    gm->timeTrialCurrTimeLimit = secondsLeft;
    gm->IsGameplay(true);
  }
  std::string Label() const { return trialPanel->timer->text(); }
};

// The trial flag alone is not enough: without IsGameplay the clocks stay at 0 and the countdown at
// its initial 60.
TEST_F(GameManagerClock, NothingMovesBeforeAGameStarts) {
  gm->isTimeTrial = true;
  app->AdvanceSeconds(2.0);
  EXPECT_EQ(gm->TotalTimePlay(), 0);
  EXPECT_EQ(gm->TimeplayIntersitial(), 0);
  EXPECT_EQ(gm->totalTimePlayTimeTrial, 0);
  EXPECT_EQ(gm->timeTrialCurrTimeLimit, 60);
  EXPECT_EQ(Label(), "untouched");
}

TEST_F(GameManagerClock, CampaignPlayCountsScaledTimeAndLeavesTheTrialAlone) {
  gm->IsGameplay(true);
  app->AdvanceSeconds(1.0);
  const float oneSecond = gm->TotalTimePlay();
  EXPECT_NEAR(oneSecond, 1.0f, 0.02f);
  EXPECT_FLOAT_EQ(gm->TimeplayIntersitial(), oneSecond);
  // At half scale, one more second of app time must add only about 0.5 to the clocks.
  app->clock().SetTimeScale(0.5f);
  app->AdvanceSeconds(1.0);
  EXPECT_NEAR(gm->TotalTimePlay() - oneSecond, 0.5f, 0.02f) << "the clocks follow game time";
  EXPECT_EQ(gm->totalTimePlayTimeTrial, 0);
  EXPECT_EQ(gm->timeTrialCurrTimeLimit, 60);
  EXPECT_EQ(Label(), "untouched");

  gm->IsGameplay(false);
  const float stopped = gm->TotalTimePlay();
  app->AdvanceSeconds(1.0);
  EXPECT_EQ(gm->TotalTimePlay(), stopped);
}

TEST_F(GameManagerClock, TrialLabelShowsWholeSecondsLeftTruncatedTowardZero) {
  // Each case is a single frame of the given length. The values tell truncation from its
  // neighbours: 59.7 and 1.75 would round up to 60 and 2, and flooring -0.05 would give -1 instead
  // of 0.
  struct Case {
    float left;
    double frame;
    const char* label;
    bool ended;
  };
  const std::vector<Case> cases = {
      {60.0f, 0.3, "59s", false},  // 59.7 left
      {2.0f, 0.25, "1s", false},
      {1.0f, 0.2, "0s", false},    // 0.8 left
      {0.25f, 0.3, "0s", true},    // -0.05 left: shown as 0, and the trial ends in that frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " - " + std::to_string(c.frame));
    StartTrialClock(c.left);
    app->RunFrame(c.frame);
    EXPECT_EQ(Label(), c.label);
    EXPECT_EQ(gm->IsGameplay(), !c.ended);
    EXPECT_NEAR(gm->timeTrialCurrTimeLimit, c.left - c.frame, 1e-4);
  }
}

TEST_F(GameManagerClock, TrialRunningOutRecordsBestsSendsTheEndAndAsksForTheResult) {
  // One record is out of reach and the other is not, which shows that time and boards are compared
  // separately.
  gm->BestTime(80);
  gm->BestBoard(2);
  StartTrialClock(0.25f);
  gm->totalTimePlayTimeTrial = 71.65f;
  gm->totalStageTimeTrial = 3;

  // 0.25 - 0.3 falls below zero and ends the trial. That frame still counts as played: 71.65 + 0.3
  // = 71.95, sent truncated as "71". Three boards pay 300.
  app->RunFrame(0.3);
  EXPECT_FALSE(gm->IsGameplay());
  EXPECT_NEAR(gm->totalTimePlayTimeTrial, 71.95f, 1e-3);
  EXPECT_FLOAT_EQ(gm->BestTime(), 80) << "71.95 s does not beat 80 s";
  EXPECT_FLOAT_EQ(gm->BestBoard(), 3);
  EXPECT_EQ(gm->TempMoney(), 300);
  EXPECT_EQ(EventsNamed("tt_end"), (std::vector<gm_test::Event>{{"tt_end", {{"time", "71"}, {"board_cleared", "3"}}}}));

  // The clock stops, so the trial ends once, also when a plug still gliding lands afterwards.
  const float left = gm->timeTrialCurrTimeLimit;
  // Raised so that a second ending would be visible: it would pay 400 and store 4 as the best.
  gm->totalStageTimeTrial = 4;
  gm->FinishGame();
  // 0.4 s and then 0.2 s more bracket the half-second delay before the result state.
  app->AdvanceSeconds(0.4);
  EXPECT_EQ(gm->timeTrialCurrTimeLimit, left);
  EXPECT_EQ(EventsNamed("tt_end").size(), 1u);
  EXPECT_EQ(gm->TempMoney(), 300);
  EXPECT_FLOAT_EQ(gm->BestBoard(), 3);
  EXPECT_NE(ui->currState, UISTATE::RESULT_TIME) << "the result comes half a second later";
  app->AdvanceSeconds(0.2);
  EXPECT_EQ(ui->currState, UISTATE::RESULT_TIME);
}

TEST_F(GameManagerClock, ANewBestTimeIsStoredWhenTheTrialBeatsIt) {
  gm->BestTime(10);
  StartTrialClock(0.1f);
  gm->totalTimePlayTimeTrial = 65.8f;
  gm->totalStageTimeTrial = 7;
  // 65.8 + 0.2 makes 66.0, well past the stored 10.
  app->RunFrame(0.2);
  EXPECT_NEAR(gm->BestTime(), 66.0f, 1e-3);
  EXPECT_FLOAT_EQ(gm->BestBoard(), 7);
  // Read back from the store while the app is still running, so the record must be saved when the
  // trial ends, not at quit.
  EXPECT_NEAR(UserData::Load(app->store()).bestTime, 66.0f, 1e-3);
  EXPECT_EQ(EventsNamed("tt_end"), (std::vector<gm_test::Event>{{"tt_end", {{"time", "66"}, {"board_cleared", "7"}}}}));
  EXPECT_EQ(gm->TempMoney(), 700);
}

}  // namespace
