// The life of one game: starting, the win with its progress, event and result screen, the loss,
// the time trial's next board, retrying and going home.
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/tween/Tweener.h"
#include "game/board/Controller.h"
#include "tests/game/GameManagerFixture.h"

namespace {

using gm_test::GameManagerFixture;

// Drives single games through the game manager on a stepped clock and checks what follows from a
// win, a loss or an interruption. A test puts a board in place with Load or StartGame and lets it
// go live. It then ends it by MatchEveryPlug with FinishGame, or carries real plugs with MovePlug,
// where the last plug to land ends the game by itself. Delayed effects are pinned by stopping just
// before and just after they fall due, so the waits inside a test add up and their order matters.
bool AtRest(const engine::Transform& transform) {
  // A quaternion and its negative describe the same rotation, so the dot product may come out near
  // 1 or near -1; the inner fabs accepts both.
  return std::fabs(std::fabs(glm::dot(transform.rotation(), engine::QuatFromEuler({0, 0, 0}))) - 1.0f) < 1e-4f;
}

class GameManagerPlayFlow : public GameManagerFixture {
 protected:
  // The base set-up has to run before Open. No board is loaded here, so a test calls Load or
  // StartGame before it touches board().
  void SetUp() override {
    GameManagerFixture::SetUp();
    Open();
  }

  // Finds the plug by the socket its controller records, not by its place in the list, so it still
  // works after plugs have moved. An empty socket gives nullptr.
  Plug* PlugIn(int socket) const {
    for (const auto& plug : board()->plugs) {
      if (plug && plug->controller && plug->controller->placementID == socket) return plug.get();
    }
    return nullptr;
  }
  // Picks up the plug in socket `from`, holds it over socket `to`, lets go and waits until it
  // has settled.
  void MovePlug(int from, int to) {
    // A failed ASSERT leaves only this helper; the calling test runs on, so one bad move can show
    // up as several later failures.
    ASSERT_NE(board(), nullptr);
    Plug* moving = PlugIn(from);
    ASSERT_NE(moving, nullptr) << "no plug in socket " << from;
    Holder* target = board()->Socket(to);
    ASSERT_NE(target, nullptr);
    Controller& hand = *moving->controller;
    engine::PointerEvent press;
    const engine::Vec3 screen = camera->WorldToScreenPoint(moving->transform().position());
    press.position = press.pressPosition = {screen.x, screen.y};
    // The event goes straight to the controller and skips the input system, so the object under
    // the finger has to be filled in by hand.
    press.target = &moving->gameObject();
    hand.OnPointerDown(press);
    app->AdvanceSeconds(0.1);
    engine::Vec3 over = target->transform().position();
    // Only x and z come from the target socket. The height is read after the 0.1 s hold, so the
    // plug keeps the height it has in the hand.
    over.y = moving->transform().position().y;
    moving->transform().SetPosition(over);
    // Let go where the plug now hangs, as the finger that carried it there would.
    engine::PointerEvent release = press;
    const engine::Vec3 overScreen = camera->WorldToScreenPoint(over);
    release.position = {overScreen.x, overScreen.y};
    hand.OnPointerUp(release);
    app->AdvanceSeconds(0.7);  // the glide and the lowering
    // A refused drop would leave the plug's old socket number here, which stops the mistake at the
    // move that caused it.
    ASSERT_EQ(hand.placementID, to);
  }
  // Board 1 has its blue plugs in 2 and 4 and its orange ones in 1 and 5; blue belongs in 1 and
  // 5, orange in 2 and 4, with 3 and 6 free. Six moves solve it; the last one wins.
  void SolveBoardOne() {
    // Each step needs its target free. Orange goes 1 to 3, blue 2 to 1, orange 3 to 2; then blue 4
    // to 3, orange 5 to 4, blue 3 to 5. That leaves blue in 1 and 5 and orange in 2 and 4. Socket
    // 3 is the parking place both times and 6 stays unused, so changing the order would put a plug
    // on a taken socket.
    const int moves[6][2] = {{1, 3}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {3, 5}};
    for (const auto& move : moves) MovePlug(move[0], move[1]);
  }
  // Waits for both conditions, because the gameplay flag alone does not say that loading is over.
  // The result is false when the time runs out, so callers assert it.
  bool UntilLive(double seconds = 30) {
    return app->AdvanceUntil([this] { return gm->IsGameplay() && !gm->onLoad; }, seconds);
  }
};

TEST_F(GameManagerPlayFlow, WinningAdvancesTheLevelAfterASecondSendsItAndAsksForTheResultLater) {
  gm->LatestLevel(5);
  // With the first argument true the level comes from the latest level, here 5, and not from the 0
  // passed last.
  ASSERT_TRUE(Load(true, false, false, 0));
  ASSERT_EQ(gm->Level(), 5);
  gm->IsGameplay(true);
  MatchEveryPlug();
  gm->FinishGame();
  EXPECT_FALSE(gm->IsGameplay());
  // The unlock happens inside FinishGame, ahead of the one-second delay. The same value is checked
  // again after the level has advanced, which would catch a second unlock.
  EXPECT_EQ(gm->UnlockableInstrument(), 2) << "level 5 unlocks the next instrument, once";

  // Time is counted from FinishGame: 0.95 s is just before the level moves and 1.05 s just after.
  // The later waits reach 2.4 s and 2.6 s, around the result screen due at 2.5 s.
  app->AdvanceSeconds(0.95);
  EXPECT_EQ(gm->Level(), 5);
  EXPECT_TRUE(EventsNamed("level_end").empty());
  app->AdvanceSeconds(0.1);
  EXPECT_EQ(gm->Level(), 6);
  EXPECT_EQ(gm->LatestLevel(), 6);
  // The event carries 6, the level reached, and not 5, the level just won.
  EXPECT_EQ(EventsNamed("level_end"), (std::vector<gm_test::Event>{{"level_end", {{"level", "6"}}}}));
  EXPECT_GE(gm->TempMoney(), 150);
  EXPECT_LT(gm->TempMoney(), 500) << "board 1 is easy";
  // Reads the record back from the store, so the check covers what was saved and not merely what
  // the manager holds in memory.
  const UserData stored = UserData::Load(app->store());
  EXPECT_EQ(stored.latestLevel, 6);
  EXPECT_EQ(stored.unlockableInstrument, 2) << "the unlock rides along with the level";
  EXPECT_EQ(gm->UnlockableInstrument(), 2);

  app->AdvanceSeconds(1.35);
  EXPECT_NE(ui->currState, UISTATE::RESULT) << "the result screen comes 1.5 s after the event";
  app->AdvanceSeconds(0.2);
  EXPECT_EQ(ui->currState, UISTATE::RESULT);
}

TEST_F(GameManagerPlayFlow, AWinBelowTheLatestLevelMovesOnlyTheLevel) {
  gm->LatestLevel(8);
  ASSERT_TRUE(Load(false, false, false, 3));
  gm->IsGameplay(true);
  MatchEveryPlug();
  gm->FinishGame();
  app->AdvanceSeconds(1.1);
  EXPECT_EQ(gm->Level(), 4);
  EXPECT_EQ(gm->LatestLevel(), 8);
  // The level played moves from 3 to 4, yet the event says 8: it reports the latest level, not the
  // current one.
  EXPECT_EQ(EventsNamed("level_end"), (std::vector<gm_test::Event>{{"level_end", {{"level", "8"}}}}));
  EXPECT_EQ(gm->UnlockableInstrument(), 1);
}

TEST_F(GameManagerPlayFlow, OnlyTheLastAllowedMoveOfTheLimitedModeLoses) {
  ASSERT_TRUE(Load(false, false, false, 1));
  ASSERT_EQ(board()->limitMove, 6);
  struct Case {
    bool limited;
    int moves;
    bool lost;
  };
  // The board stays unsolved throughout, so only the mode and the move count decide: 5 of 6 moves
  // is too few, 6 moves without the limit do not count, 6 with it lose. The losing case must stay
  // last, since its screen and its 50 coins would carry over into a case that expects neither.
  for (const Case& c : {Case{true, 5, false}, Case{false, 6, false}, Case{true, 6, true}}) {
    SCOPED_TRACE(std::to_string(c.moves) + (c.limited ? " limited" : " free"));
    gm->isLimitMove = c.limited;
    gm->TotalMoves(c.moves);
    gm->IsGameplay(true);
    gm->FinishGame();
    EXPECT_EQ(gm->IsGameplay(), !c.lost);
    EXPECT_EQ(gm->TempMoney(), c.lost ? 50 : 0);
    // The losing screen is due half a second after the loss; the checks fall at 0.45 s and 0.55 s.
    app->AdvanceSeconds(0.45);
    EXPECT_NE(ui->currState, UISTATE::LOSE);
    app->AdvanceSeconds(0.1);
    EXPECT_EQ(ui->currState == UISTATE::LOSE, c.lost);
  }
  EXPECT_TRUE(EventsNamed("level_end").empty());
}

TEST_F(GameManagerPlayFlow, SolvingTheBoardOnTheLastAllowedMoveIsAWin) {
  gm->isLimitMove = true;
  ASSERT_TRUE(Load(false, false, false, 1));
  gm->IsGameplay(true);
  // The sixth move reaches the limit of 6 and solves the board at once, so this shows that the win
  // is judged ahead of the loss. FinishGame is not called here; the landing plug brings it about.
  SolveBoardOne();
  EXPECT_EQ(gm->TotalMoves(), 6);
  EXPECT_TRUE(board()->WinChecker());
  EXPECT_FALSE(gm->IsGameplay());
  // The winner's coins arrive a second after the win, and the last move waited only 0.7 s, so any
  // coins found now could come only from a loss.
  EXPECT_EQ(gm->TempMoney(), 0) << "no loser's coins";
  app->AdvanceSeconds(3.0);
  EXPECT_EQ(EventsNamed("level_end"), (std::vector<gm_test::Event>{{"level_end", {{"level", "2"}}}}));
  EXPECT_EQ(ui->currState, UISTATE::RESULT);
  EXPECT_GE(gm->TempMoney(), 150);
}

TEST_F(GameManagerPlayFlow, FinishingAnOpenBoardOnlyRechecksTheBeats) {
  ASSERT_TRUE(Load(false, false, false, 1));
  gm->IsGameplay(true);
  gm->FinishGame();
  EXPECT_TRUE(gm->IsGameplay());
  // Two seconds outlast both the half second before a losing screen and the second before a level
  // advance, so neither was left pending.
  app->AdvanceSeconds(2.0);
  EXPECT_EQ(gm->Level(), 1);
  EXPECT_TRUE(gm->IsGameplay());
  EXPECT_EQ(ui->currState, UISTATE::MENU);
}

TEST_F(GameManagerPlayFlow, TimeTrialBoardWonGainsFourSecondsAndTheClockStandsStillWhileTheNextLoads) {
  gm->Level(10);
  gm->isTimeTrial = true;
  gm->timeTrialCurrTimeLimit = 60;
  gm->totalStageTimeTrial = 0;
  gm->totalTimePlayTimeTrial = 0;
  gm->StartGame(true);
  ASSERT_TRUE(UntilLive());
  ASSERT_NE(board(), nullptr);
  // A handle, not an address: the next board may well be made where the first one was.
  const engine::Ref<LevelController> first = board();

  // A small, known remainder makes the gain exact: 2 + 4 = 6. Reading 6 after 1.05 s also shows
  // that the clock did not run during the delay after the win.
  gm->timeTrialCurrTimeLimit = 2;
  MatchEveryPlug();
  gm->FinishGame();
  EXPECT_EQ(gm->UnlockableInstrument(), 2) << "level 10 unlocks even in the trial";
  app->AdvanceSeconds(1.05);
  EXPECT_EQ(gm->totalStageTimeTrial, 1);
  EXPECT_FLOAT_EQ(gm->timeTrialCurrTimeLimit, 6);
  EXPECT_EQ(trialPanel->board->text(), "1");
  EXPECT_TRUE(trialPanel->increaseTime->activeSelf());
  EXPECT_TRUE(trialPanel->increaseBoard->activeSelf());
  ASSERT_TRUE(gm->onLoad);
  // Steps one frame at a time so that the limit is checked on each frame of the load. The
  // real-time bound turns a load that does not finish into a failure.
  while (!gm->IsGameplay()) {
    ASSERT_FLOAT_EQ(gm->timeTrialCurrTimeLimit, 6) << "the clock stands still during the load";
    ASSERT_LT(app->clock().realTime(), 600.0);
    app->AdvanceFrame();
  }
  EXPECT_FALSE(first) << "the first board was not replaced";
  EXPECT_NE(board(), nullptr);
  // The frame that goes live may already take its share off the clock, about 0.017 s at 60 frames
  // a second, hence the tolerance.
  EXPECT_NEAR(gm->timeTrialCurrTimeLimit, 6, 0.02);
  app->AdvanceSeconds(2.0);
  EXPECT_FALSE(trialPanel->increaseTime->activeSelf());
  EXPECT_FALSE(trialPanel->increaseBoard->activeSelf());
  EXPECT_EQ(gm->Level(), 10) << "the trial leaves the campaign level alone";
  EXPECT_TRUE(EventsNamed("level_end").empty());
}

TEST_F(GameManagerPlayFlow, ABoardSolvedByAPlugLandingAfterTheTrialEndedStartsNoNewBoard) {
  gm->isTimeTrial = true;
  gm->StartGame(true);
  ASSERT_TRUE(UntilLive());
  const LevelController* last = board();
  // Less time than one frame lasts, so the next frame ends the trial.
  gm->timeTrialCurrTimeLimit = 0.01f;
  app->AdvanceFrame();
  ASSERT_FALSE(gm->IsGameplay());
  ASSERT_EQ(EventsNamed("tt_end").size(), 1u);
  MatchEveryPlug();
  // The board is now solved, but the trial is already over. The three seconds that follow would be
  // enough for a next board to be counted and its load to begin.
  gm->FinishGame();
  app->AdvanceSeconds(3.0);
  EXPECT_EQ(gm->totalStageTimeTrial, 0);
  EXPECT_FALSE(gm->onLoad);
  EXPECT_EQ(board(), last);
  EXPECT_FALSE(gm->IsGameplay());
  EXPECT_EQ(EventsNamed("tt_end").size(), 1u);
  EXPECT_EQ(ui->currState, UISTATE::RESULT_TIME);
}

TEST_F(GameManagerPlayFlow, RetryPutsThePlugsBackAndGoesLiveAgainAfterAPause) {
  ASSERT_TRUE(Load(false, false, false, 1));
  const LevelController* same = board();
  gm->IsGameplay(true);
  // The pointer is kept across the retry, which puts the same plugs back instead of making new
  // ones.
  Plug* moved = PlugIn(1);
  ASSERT_NE(moved, nullptr);
  MovePlug(1, 3);
  ASSERT_EQ(gm->TotalMoves(), 1);
  gm->RetryLevel();
  EXPECT_FALSE(gm->IsGameplay());
  EXPECT_EQ(gm->TotalMoves(), 0);
  EXPECT_EQ(gm->TotalTimePlay(), 0);
  EXPECT_EQ(gm->TempMoney(), 0);
  EXPECT_EQ(moved->controller->placementID, 1) << "the plug's start socket is taken again at once";
  // The retry's pause is 0.7 s: still idle at 0.65 s, live at 0.75 s.
  app->AdvanceSeconds(0.65);
  EXPECT_FALSE(gm->IsGameplay());
  app->AdvanceSeconds(0.1);
  EXPECT_TRUE(gm->IsGameplay());
  EXPECT_EQ(board(), same) << "nothing is loaded";
  EXPECT_FALSE(gm->onLoad);
}

// A start or a retry goes live after a pause; leaving for the menu, or retrying again, during
// that pause wins over it: the board behind the menu stays idle, and only the last retry's pause
// counts.
TEST_F(GameManagerPlayFlow, HomeDuringTheStartOrRetryPauseLeavesTheBoardIdle) {
  ASSERT_TRUE(Load(false, false, false, 1));
  gm->StartGame(false);
  // Home comes halfway through the one-second start pause, and the wait after it runs well past
  // the moment the game would have gone live.
  app->AdvanceSeconds(0.5);
  gm->Home();
  app->AdvanceSeconds(1.5);
  EXPECT_FALSE(gm->IsGameplay()) << "home during the start's pause";

  gm->StartGame(false);
  app->AdvanceSeconds(1.1);
  ASSERT_TRUE(gm->IsGameplay());
  gm->RetryLevel();
  // Here 0.3 s of the retry's 0.7 s have passed; a further second would expose a pause that was
  // not cancelled.
  app->AdvanceSeconds(0.3);
  gm->Home();
  app->AdvanceSeconds(1.0);
  EXPECT_FALSE(gm->IsGameplay()) << "home during the retry's pause";
}

TEST_F(GameManagerPlayFlow, ASecondRetryStartsThePauseAgain) {
  ASSERT_TRUE(Load(false, false, false, 1));
  gm->IsGameplay(true);
  gm->RetryLevel();
  // The first retry would go live at 0.7 s, the second at 0.5 + 0.7 = 1.2 s. The checks at 0.9 s
  // and 1.25 s tell the two apart.
  app->AdvanceSeconds(0.5);
  gm->RetryLevel();
  app->AdvanceSeconds(0.4);
  EXPECT_FALSE(gm->IsGameplay()) << "the first retry's pause is over, the second's is not";
  app->AdvanceSeconds(0.35);
  EXPECT_TRUE(gm->IsGameplay());
}

// A retry while the trial's board is still being built goes live only once that board is in,
// and leaving for the menu during a build keeps the trial from going live behind it.
TEST_F(GameManagerPlayFlow, RetryWhileTheTrialsBoardLoadsWaitsForItAndHomeThenKeepsItIdle) {
  gm->isTimeTrial = true;
  gm->StartGame(true);
  app->AdvanceSeconds(0.3);
  ASSERT_TRUE(gm->onLoad);
  gm->RetryLevel();
  bool liveWhileLoading = false;
  ASSERT_TRUE(app->AdvanceUntil(
      [&] {
        // The condition doubles as a probe: it notes a game that is live during the load even if
        // that has passed by the time the load ends.
        if (gm->onLoad && gm->IsGameplay()) liveWhileLoading = true;
        return !gm->onLoad;
      },
      30));
  EXPECT_FALSE(liveWhileLoading) << "the clock ran while the board was built";
  EXPECT_TRUE(app->AdvanceUntil([&] { return gm->IsGameplay(); }, 1.0)) << "the retry never went live";

  gm->Home();
  // The campaign's board has to be back before the next trial starts, so that the load seen below
  // is the trial's own.
  ASSERT_TRUE(UntilLoaded());
  gm->StartGame(true);
  app->AdvanceSeconds(0.3);
  ASSERT_TRUE(gm->onLoad);
  gm->Home();
  ASSERT_TRUE(UntilLoaded());
  app->AdvanceSeconds(1.0);
  EXPECT_FALSE(gm->isTimeTrial);
  EXPECT_FALSE(gm->IsGameplay()) << "the trial's board went live after the player left";
}

// A trial started while another board still loads waits for it; leaving before its own board
// was begun keeps it from loading and from going live behind the menu.
TEST_F(GameManagerPlayFlow, ATrialLeftWhileItWaitsForAnotherLoadNeverGoesLive) {
  // Started as a bare routine because the test needs the load still running when the trial begins.
  gm->StartRoutine(gm->LoadLevel(true, false, false, 0));
  app->AdvanceSeconds(0.1);
  ASSERT_TRUE(gm->onLoad);
  gm->isTimeTrial = true;
  gm->StartGame(true);
  gm->Home();
  // The trial flag is dropped once the campaign's board is back, so waiting for both conditions
  // does not stop at the end of the first load.
  ASSERT_TRUE(app->AdvanceUntil([this] { return !gm->onLoad && !gm->isTimeTrial; }, 30));
  ASSERT_TRUE(UntilLoaded());
  app->AdvanceSeconds(2.0);
  EXPECT_FALSE(gm->onLoad);
  EXPECT_FALSE(gm->IsGameplay()) << "the trial went live behind the menu";
  EXPECT_EQ(MapOnScreen(), std::to_string(gm->LatestLevel())) << "the campaign's board is behind the menu";
}

TEST_F(GameManagerPlayFlow, HomeFromTheTrialBringsBackTheLatestLevelsBoard) {
  gm->LatestLevel(4);
  gm->Level(4);
  gm->isTimeTrial = true;
  gm->StartGame(true);
  ASSERT_TRUE(UntilLive());
  gm->Home();
  EXPECT_FALSE(gm->IsGameplay());
  // Checked before any time passes: Home starts the turn at once, while the board is exchanged
  // later.
  EXPECT_TRUE(engine::Tweener::Main().IsTweening(&rig->transform())) << "the menu turn starts";
  EXPECT_TRUE(gm->isTimeTrial) << "the trial flag goes when the campaign board is back";
  ASSERT_TRUE(UntilLoaded());
  EXPECT_EQ(MapOnScreen(), "4");
  EXPECT_EQ(gm->Level(), 4);
  EXPECT_FALSE(gm->isTimeTrial);
  EXPECT_FALSE(gm->IsGameplay());
}

TEST_F(GameManagerPlayFlow, HomeFromTheCampaignKeepsTheBoardAndResetsIt) {
  ASSERT_TRUE(Load(false, false, false, 1));
  const LevelController* same = board();
  gm->IsGameplay(true);
  Plug* moved = PlugIn(1);
  ASSERT_NE(moved, nullptr);
  MovePlug(1, 3);
  gm->Home();
  // Longer than the retry's 0.7 s pause, so a reset that also restarted play would be caught here.
  app->AdvanceSeconds(1.0);
  EXPECT_FALSE(gm->IsGameplay());
  EXPECT_EQ(board(), same);
  EXPECT_EQ(moved->controller->placementID, 1);
  EXPECT_EQ(gm->TotalMoves(), 0);
  EXPECT_FALSE(gm->onLoad);
}

TEST_F(GameManagerPlayFlow, StartingTheCampaignStopsTheTurnAndGoesLiveAfterASecond) {
  ASSERT_TRUE(Load(false, false, false, 1));
  rig->MainMenuCamera();
  // The rig must first be visibly turned, or finding it at rest at the end would prove nothing.
  app->AdvanceSeconds(3.0);
  ASSERT_FALSE(AtRest(rig->transform()));
  gm->StartGame(false);
  app->AdvanceSeconds(0.95);
  EXPECT_FALSE(gm->IsGameplay());
  app->AdvanceSeconds(0.1);
  EXPECT_TRUE(gm->IsGameplay());
  EXPECT_TRUE(AtRest(rig->transform()));
}

}  // namespace
