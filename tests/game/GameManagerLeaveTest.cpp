// Leaving a game before its board has gone live: Home right after Play, after a retry or while
// the time trial's first board is still loading drops every step still waiting to make that
// board live, so the menu never has a live board behind it. A retry that follows an earlier
// start or retry goes live once, 0.7 s after the last one.
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "game/board/Controller.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIGameplayMove.h"
#include "tests/game/GameManagerFixture.h"

namespace {

using gm_test::GameManagerFixture;

class GameManagerLeave : public GameManagerFixture {
 protected:
  void SetUp() override {
    GameManagerFixture::SetUp();
    Open();
    gm->LatestLevel(1);
    // The campaign's board behind the menu, as start-up leaves it.
    ASSERT_TRUE(Load(true, false, false, 0));
    original = board();
  }

  // Runs `seconds` of frames; false (with the time) at the first frame the board is live.
  testing::AssertionResult NeverLiveFor(double seconds) {
    const double end = app->clock().realTime() + seconds;
    while (app->clock().realTime() < end) {
      app->AdvanceFrame();
      if (gm->IsGameplay()) {
        return testing::AssertionFailure() << "the board went live at " << app->clock().realTime() << " s";
      }
    }
    return testing::AssertionSuccess();
  }

  // A press on some plug of the board on screen; true when it was taken (the plug lifts).
  bool PressTaken() {
    if (!board() || board()->plugs.empty()) return false;
    Plug& plug = *board()->plugs.front();
    engine::PointerEvent press;
    const engine::Vec3 screen = camera->WorldToScreenPoint(plug.transform().position());
    press.position = press.pressPosition = {screen.x, screen.y};
    press.target = &plug.gameObject();
    plug.controller->OnPointerDown(press);
    const bool taken = plug.controller->canDrag;
    plug.controller->OnPointerUp(press);
    return taken;
  }

  // A handle, not a pointer: a new board may be built where the old one was freed.
  engine::Ref<LevelController> original;
};

// ---- the three ways in, left with Home at several moments ----

enum class Entry { Play, Retry, TimeTrial };
// When Home is tapped: some seconds after the way in, or at a step of the trial's load.
enum class Moment { Seconds, TrialBuildsOffScreen, TrialSlidesIn };

struct LeaveCase {
  const char* name;
  Entry entry;
  Moment moment;
  double seconds = 0;
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class HomeBeforeLive : public GameManagerLeave, public testing::WithParamInterface<LeaveCase> {
 protected:
  bool UntilMoment(const LeaveCase& c) {
    switch (c.moment) {
      case Moment::Seconds:
        app->AdvanceSeconds(c.seconds);
        return true;
      case Moment::TrialBuildsOffScreen:
        return app->AdvanceUntil([this] { return camera->cullingMask == 0; }, 10);
      case Moment::TrialSlidesIn:
        return app->AdvanceUntil([this] { return board() && board() != original.get() && camera->cullingMask == 1; }, 10);
    }
    return false;
  }
};

TEST_P(HomeBeforeLive, LeavesNoLiveBoardClockOrResultBehindTheMenu) {
  const LeaveCase& c = GetParam();
  switch (c.entry) {
    case Entry::Play:
      gm->StartGame(false);
      break;
    case Entry::Retry:
      gm->IsGameplay(true);
      gm->RetryLevel();
      break;
    case Entry::TimeTrial:
      gm->isTimeTrial = true;
      gm->timeTrialCurrTimeLimit = 60;
      gm->StartGame(true);
      break;
  }
  ASSERT_TRUE(UntilMoment(c)) << "the moment to leave never came";
  ASSERT_FALSE(gm->IsGameplay()) << "the moment must come before the board goes live";
  gm->Home();
  ASSERT_TRUE(NeverLiveFor(4.0));
  if (c.entry == Entry::TimeTrial) {
    ASSERT_TRUE(UntilLoaded());
  }
  ASSERT_TRUE(NeverLiveFor(1.0));

  EXPECT_FALSE(gm->isTimeTrial) << "home ends the trial";
  EXPECT_EQ(MapOnScreen(), "1") << "the campaign's board is behind the menu";
  EXPECT_EQ(gm->TotalTimePlay(), 0) << "no play clock ran";
  EXPECT_FLOAT_EQ(gm->timeTrialCurrTimeLimit, 60) << "the trial clock did not count down";
  EXPECT_FALSE(PressTaken()) << "a drag on the menu's board would count as a move";
  EXPECT_EQ(gm->TotalMoves(), 0);

  // Solving that board opens no result, pays nothing and leaves the level where it was.
  MatchEveryPlug();
  gm->FinishGame();
  app->AdvanceSeconds(3.0);
  EXPECT_EQ(ui->currState, UISTATE::MENU);
  EXPECT_EQ(gm->Level(), 1);
  EXPECT_EQ(gm->LatestLevel(), 1);
  EXPECT_EQ(gm->TempMoney(), 0);
  EXPECT_TRUE(EventsNamed("level_end").empty());
}

INSTANTIATE_TEST_SUITE_P(
    AtSeveralMoments, HomeBeforeLive,
    testing::Values(LeaveCase{"PlayAtOnce", Entry::Play, Moment::Seconds, 0},
                    LeaveCase{"PlayHalfway", Entry::Play, Moment::Seconds, 0.5},
                    LeaveCase{"PlayJustBeforeLive", Entry::Play, Moment::Seconds, 0.95},
                    LeaveCase{"RetryAtOnce", Entry::Retry, Moment::Seconds, 0},
                    LeaveCase{"RetryHalfway", Entry::Retry, Moment::Seconds, 0.35},
                    LeaveCase{"RetryJustBeforeLive", Entry::Retry, Moment::Seconds, 0.65},
                    LeaveCase{"TrialAtOnce", Entry::TimeTrial, Moment::Seconds, 0},
                    LeaveCase{"TrialWhileTheOldBoardShrinks", Entry::TimeTrial, Moment::Seconds, 0.4},
                    LeaveCase{"TrialWhileItsBoardBuildsOffScreen", Entry::TimeTrial, Moment::TrialBuildsOffScreen},
                    LeaveCase{"TrialWhileItsBoardSlidesIn", Entry::TimeTrial, Moment::TrialSlidesIn}),
    [](const testing::TestParamInfo<LeaveCase>& param) { return std::string(param.param.name); });

// ---- a retry after a start or a retry ----

TEST_F(GameManagerLeave, RetryTappedTwiceGoesLiveOnceAfterTheSecond) {
  gm->IsGameplay(true);
  gm->RetryLevel();
  app->AdvanceSeconds(0.4);
  gm->RetryLevel();
  EXPECT_TRUE(NeverLiveFor(0.65)) << "the first retry's wait must not make the board live";
  app->AdvanceSeconds(0.1);
  EXPECT_TRUE(gm->IsGameplay());
}

TEST_F(GameManagerLeave, ARetryDuringTheStartWaitGoesLiveOnlyAfterItsOwnPause) {
  gm->StartGame(false);
  app->AdvanceSeconds(0.5);
  gm->RetryLevel();
  EXPECT_TRUE(NeverLiveFor(0.65)) << "the start's wait must not make the board live";
  app->AdvanceSeconds(0.1);
  EXPECT_TRUE(gm->IsGameplay());
}

TEST_F(GameManagerLeave, ARetryWhileTheTrialsBoardLoadsGoesLiveOnlyWithThatBoard) {
  gm->isTimeTrial = true;
  gm->timeTrialCurrTimeLimit = 60;
  gm->StartGame(true);
  // The campaign board is gone and the trial's is being built: the panel's retry is open.
  ASSERT_TRUE(app->AdvanceUntil([this] { return board() == nullptr; }, 10));
  gm->RetryLevel();
  while (gm->onLoad) {
    ASSERT_FALSE(gm->IsGameplay()) << "live at " << app->clock().realTime() << " s while the board loads";
    ASSERT_FLOAT_EQ(gm->timeTrialCurrTimeLimit, 60);
    ASSERT_LT(app->clock().realTime(), 600.0);
    app->AdvanceFrame();
  }
  ASSERT_TRUE(app->AdvanceUntil([this] { return gm->IsGameplay(); }, 1.0));
  EXPECT_NE(board(), nullptr);
  EXPECT_NE(board(), original.get());
}

TEST_F(GameManagerLeave, HomeRightAfterALossShowsNoLoseScreenOverTheMenu) {
  gm->isLimitMove = true;
  gm->IsGameplay(true);
  gm->TotalMoves(board()->limitMove);
  gm->FinishGame();
  ASSERT_FALSE(gm->IsGameplay());
  app->AdvanceSeconds(0.2);
  gm->Home();
  app->AdvanceSeconds(2.0);
  EXPECT_EQ(ui->currState, UISTATE::MENU);
  EXPECT_EQ(gm->TempMoney(), 0);
}

TEST_F(GameManagerLeave, HomeRightAfterTheTrialRanOutShowsNoTrialResultOverTheMenu) {
  gm->isTimeTrial = true;
  gm->StartGame(true);
  ASSERT_TRUE(app->AdvanceUntil([this] { return gm->IsGameplay() && !gm->onLoad; }, 30));
  gm->timeTrialCurrTimeLimit = 0.01f;
  app->AdvanceFrame();
  ASSERT_FALSE(gm->IsGameplay());
  gm->Home();
  ASSERT_TRUE(UntilLoaded());
  app->AdvanceSeconds(1.0);
  EXPECT_EQ(ui->currState, UISTATE::MENU);
  EXPECT_FALSE(gm->isTimeTrial);
}

// The panels' own Home and Retry, tapped while a lost board's or a finished trial's screen is on
// its way, wait for it: that screen opens and its coins are on offer.
struct PendingScreenCase {
  const char* name;
  bool trial;
  bool home;
};
std::ostream& operator<<(std::ostream& out, const PendingScreenCase& c) { return out << c.name; }

class PanelsWaitForTheEndScreen : public GameManagerLeave, public testing::WithParamInterface<PendingScreenCase> {};

TEST_P(PanelsWaitForTheEndScreen, HomeAndRetryAreIgnoredUntilItOpens) {
  const PendingScreenCase& c = GetParam();
  engine::GameObject* panel = scene().CreateObject("Panel");
  UIGameplay* timePanel = panel->AddComponent<UIGameplay>();
  UIGameplayMove* limitPanel = panel->AddComponent<UIGameplayMove>();
  if (c.trial) {
    gm->isTimeTrial = true;
    gm->StartGame(true);
    ASSERT_TRUE(app->AdvanceUntil([this] { return gm->IsGameplay() && !gm->onLoad; }, 30));
    gm->timeTrialCurrTimeLimit = 0.01f;
    app->AdvanceFrame();
  } else {
    gm->isLimitMove = true;
    gm->IsGameplay(true);
    gm->TotalMoves(board()->limitMove);
    gm->FinishGame();
  }
  ASSERT_FALSE(gm->IsGameplay());
  ASSERT_TRUE(gm->IsResultOnTheWay());
  app->AdvanceSeconds(0.2);
  if (c.home) {
    c.trial ? timePanel->Home() : limitPanel->Home();
  } else {
    c.trial ? timePanel->Retry() : limitPanel->Retry();
  }
  app->AdvanceSeconds(1.0);
  EXPECT_EQ(ui->currState, c.trial ? UISTATE::RESULT_TIME : UISTATE::LOSE);
  EXPECT_EQ(gm->TempMoney(), c.trial ? 0 : 50) << "a trial that cleared no board pays nothing";
  EXPECT_FALSE(gm->IsGameplay());
  // Leaving from that screen begins a new game: nothing is due any more.
  gm->Home();
  EXPECT_FALSE(gm->IsResultOnTheWay());
}

INSTANTIATE_TEST_SUITE_P(LossAndTrialEnd, PanelsWaitForTheEndScreen,
                         testing::Values(PendingScreenCase{"loss_Home", false, true},
                                         PendingScreenCase{"loss_Retry", false, false},
                                         PendingScreenCase{"trialEnd_Home", true, true},
                                         PendingScreenCase{"trialEnd_Retry", true, false}),
                         [](const testing::TestParamInfo<PendingScreenCase>& param) { return std::string(param.param.name); });

}  // namespace
