// The in-game panels (normal, time trial, limited moves), the tutorial hint and the leave
// confirmation on the running game.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/SettingsStore.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/core/UserData.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIGameplayMove.h"
#include "game/ui/UILeave.h"
#include "game/ui/UITutorial.h"
#include "tests/game/UiTestSupport.h"

namespace ui_test {
namespace {

// Takes the booted game through its UI states and checks the in-game panels, the tutorial hint and
// the leave confirmation. The tests set the mode flags on the game manager before they switch,
// since the flags and the state together decide which panel appears. SwitchTo waits until a switch
// is done, and StartCampaign goes on until the board is live. Button tests then fire onClick and
// look at the state shortly before and after the expected delay. The tutorial flag is read both
// from the game manager and from the store, as the two differ until the next save.
class UiPanel : public UiFixture {
 protected:
  // Switches and runs one more frame, in which a screen shown for the first time sets itself up.
  void SwitchTo(UISTATE state) {
    ui()->UIState(state, 0);
    ASSERT_TRUE(UntilSwitched());
    app->AdvanceFrame();
  }
  void StartCampaign() {
    gm()->StartGame(false);
    SwitchTo(UISTATE::INGAME);
    app->AdvanceSeconds(1.5);
    ASSERT_TRUE(gm()->IsGameplay());
  }
  UIGameplay* panel() const { return ui()->uiGameplay.get(); }
  UIGameplay* trialPanel() const { return ui()->uiGameplayTime.get(); }
  UIGameplayMove* movePanel() const { return ui()->uiGameplayMove.get(); }
  LevelController* board() const { return gm()->GetLevelController(); }
  // The tutorial flag as the store holds it.
  bool StoredTutorial() {
    // Needs a saved record: parse throws on empty text and at() on a missing key, so a test has to
    // cause a save before it calls this.
    const std::string text = app->store().GetString(UserData::KEY);
    return nlohmann::json::parse(text).at("tutorial").get<bool>();
  }
  void WinTheBoard() {
    ASSERT_NE(board(), nullptr);
    for (const auto& plug : board()->plugs) {
      // Empty plug entries are skipped. The matched marks stay on the board, so a test that goes
      // on playing has to take them off again.
      if (plug) plug->IsMatch(true);
    }
    ASSERT_TRUE(board()->WinChecker());
  }
};

TEST_F(UiPanel, TheNormalPanelShowsTheLevelAndTheTutorialHint) {
  Boot();
  ASSERT_TRUE(gm()->Tutorial());
  gm()->Level(12);
  SwitchTo(UISTATE::INGAME);
  EXPECT_EQ(panel()->levelText->text(), "Level 12");
  EXPECT_TRUE(Shown(ui()->gameplay.get()));
  EXPECT_TRUE(Shown(ui()->tutorial.get()));
  EXPECT_FALSE(ui()->RaycastShown());
  // Compared with canBuy instead of a fixed value, because this test does not set the balance.
  EXPECT_EQ(panel()->notif->activeSelf(), ui()->canBuy);
}

TEST_F(UiPanel, TheTrialPanelHasNoLevelCaptionAndStartsEveryTrialAtNoBoards) {
  Boot();
  // The trial panel is the same class as the normal one but has no level caption, so filling it
  // must cope with the empty reference.
  ASSERT_FALSE(trialPanel()->levelText);
  // Twice, because the first showing also sets the panel up. The second pass proves that the reset
  // belongs to each start and not to that set-up.
  for (int start = 0; start < 2; ++start) {
    trialPanel()->board->SetText("5");
    trialPanel()->increaseBoard->SetActive(true);
    trialPanel()->increaseTime->SetActive(true);
    SwitchTo(UISTATE::INGAME_TIME);
    EXPECT_EQ(trialPanel()->board->text(), "0");
    EXPECT_FALSE(trialPanel()->increaseBoard->activeSelf());
    EXPECT_FALSE(trialPanel()->increaseTime->activeSelf());
    SwitchTo(UISTATE::MENU);
  }
}

TEST_F(UiPanel, TheMovePanelCountsMovesMadeAgainstTheLimit) {
  Boot();
  ASSERT_NE(board(), nullptr);
  // Set before the switch, since the caption is filled when the panel is shown.
  board()->limitMove = 12;
  gm()->Level(7);
  gm()->isLimitMove = true;
  SwitchTo(UISTATE::INGAME);
  EXPECT_TRUE(Shown(ui()->gameplayMove.get()));
  EXPECT_EQ(movePanel()->levelText->text(), "Lvl 7");
  EXPECT_EQ(movePanel()->moveText->text(), "0/12");
  gm()->TotalMoves(1);
  movePanel()->UpdateUIGameplay();
  EXPECT_EQ(movePanel()->moveText->text(), "1/12");
}

// The mode flags and state for one way of playing, with the seconds between pressing home and
// reaching the menu.
struct HomeRow {
  const char* mode;
  UISTATE state;
  bool timeTrial;
  bool limitMove;
  double delay;
};

TEST_F(UiPanel, HomeLeavesForTheMenuAfterTheModesDelay) {
  Boot();
  const std::vector<HomeRow> rows = {{"campaign", UISTATE::INGAME, false, false, 0.35},
                                     {"limited moves", UISTATE::INGAME, false, true, 0.35},
                                     {"time trial", UISTATE::INGAME_TIME, true, false, 2.0}};
  for (const HomeRow& row : rows) {
    SCOPED_TRACE(row.mode);
    gm()->isTimeTrial = row.timeTrial;
    gm()->isLimitMove = row.limitMove;
    SwitchTo(row.state);
    app->AdvanceSeconds(0.5);
    const int accepts = Played(SFX::ACCEPT);
    const std::uint64_t pulses = haptics().pulseCount();

    // The move panel has a type of its own, so the animator is what the branches below have in
    // common.
    engine::Animator* anim = nullptr;
    if (row.limitMove) {
      movePanel()->home->onClick.Invoke();
      anim = movePanel()->anim.get();
    } else {
      UIGameplay* shown = row.timeTrial ? trialPanel() : panel();
      shown->home->onClick.Invoke();
      anim = shown->anim.get();
    }
    EXPECT_EQ(Played(SFX::ACCEPT), accepts + 1);
    EXPECT_EQ(haptics().pulseCount(), pulses + 1);
    EXPECT_EQ(anim->currentState(), "Close");
    // Looks 0.1 s either side of the delay: for 0.35 the panel's state must hold at 0.25 s and be
    // MENU by 0.45 s; for the time trial's 2.0 the times are 1.9 s and 2.1 s.
    app->AdvanceSeconds(row.delay - 0.1);
    EXPECT_EQ(ui()->currState, row.state);
    // The blocker stays up during the wait, so further taps cannot reach the buttons of a panel
    // that is closing.
    EXPECT_TRUE(ui()->RaycastShown());
    app->AdvanceSeconds(0.2);
    EXPECT_EQ(ui()->currState, UISTATE::MENU);
    EXPECT_TRUE(Shown(ui()->mainMenu.get()));
    app->AdvanceSeconds(2.0);  // the time trial's campaign board comes back
    EXPECT_FALSE(gm()->isTimeTrial);
  }
}

TEST_F(UiPanel, RetryRestartsTheLevelWithoutASwitch) {
  Boot();
  StartCampaign();
  const int accepts = Played(SFX::ACCEPT);
  panel()->retry->onClick.Invoke();
  EXPECT_EQ(Played(SFX::ACCEPT), accepts + 1);
  EXPECT_FALSE(gm()->IsGameplay());  // live again once the plugs are home
  // No switch is under way, so no blocker may be left over the board.
  EXPECT_FALSE(ui()->RaycastShown());
  app->AdvanceSeconds(1.0);
  EXPECT_TRUE(gm()->IsGameplay());
  EXPECT_EQ(ui()->currState, UISTATE::INGAME);
}

TEST_F(UiPanel, RetryAndHomeDoNothingOnAWonBoard) {
  Boot();
  for (const bool limited : {false, true}) {
    SCOPED_TRACE(limited ? "move panel" : "normal panel");
    gm()->isLimitMove = limited;
    StartCampaign();
    WinTheBoard();
    // Counted after the win, so only what the two buttons do can change the numbers.
    const int accepts = Played(SFX::ACCEPT);
    const std::uint64_t pulses = haptics().pulseCount();
    if (limited) {
      movePanel()->retry->onClick.Invoke();
      movePanel()->home->onClick.Invoke();
    } else {
      panel()->retry->onClick.Invoke();
      panel()->home->onClick.Invoke();
    }
    EXPECT_EQ(Played(SFX::ACCEPT), accepts);
    EXPECT_EQ(haptics().pulseCount(), pulses);
    EXPECT_FALSE(ui()->RaycastShown());
    EXPECT_TRUE(gm()->IsGameplay());
    // Longer than the 0.35 s home takes in both modes, so a switch that had been asked for would
    // show by now.
    app->AdvanceSeconds(1.0);
    EXPECT_EQ(ui()->currState, UISTATE::INGAME);
    for (const auto& plug : board()->plugs) {
      // Takes back the marks from WinTheBoard, so the next pass does not begin with plugs that
      // already count as matched.
      if (plug) plug->IsMatch(false);
    }
  }
}

TEST_F(UiPanel, TheTutorialClosesWithItsAnimationAndIsStoredWithTheNextSave) {
  Boot();
  gm()->Money(gm()->Money());  // the record is in the store from here on
  ASSERT_TRUE(StoredTutorial());
  UITutorial* hint = ui()->GetUITutorial();
  ASSERT_NE(hint, nullptr);

  // Closing a hidden hint does nothing.
  ui()->SetActiveTutorial(false);
  // The hint closes within 0.5 s when it is shown, as checked below, so a close wrongly started
  // here would have cleared the flag by now.
  app->AdvanceSeconds(0.5);
  EXPECT_TRUE(gm()->Tutorial());
  EXPECT_FALSE(Shown(ui()->tutorial.get()));

  SwitchTo(UISTATE::INGAME);
  ASSERT_TRUE(Shown(ui()->tutorial.get()));
  ui()->SetActiveTutorial(false);
  EXPECT_EQ(hint->anim->currentState(), "Close");
  app->AdvanceSeconds(0.1);
  EXPECT_TRUE(gm()->Tutorial());  // not before the animation has reached its end
  EXPECT_TRUE(Shown(ui()->tutorial.get()));
  app->AdvanceSeconds(0.4);
  EXPECT_FALSE(gm()->Tutorial());
  EXPECT_FALSE(Shown(ui()->tutorial.get()));
  EXPECT_TRUE(StoredTutorial());  // not saved on its own

  // Saving the balance writes the tutorial flag along with it, which is how the finished tutorial
  // gets into the store.
  gm()->Money(gm()->Money() + 1);
  EXPECT_FALSE(StoredTutorial());

  // Once done it is not shown again.
  SwitchTo(UISTATE::MENU);
  SwitchTo(UISTATE::INGAME);
  EXPECT_FALSE(Shown(ui()->tutorial.get()));
}

TEST_F(UiPanel, HomeClosesTheTutorialHint) {
  Boot();
  SwitchTo(UISTATE::INGAME);
  ASSERT_TRUE(Shown(ui()->tutorial.get()));
  panel()->home->onClick.Invoke();
  EXPECT_EQ(ui()->GetUITutorial()->anim->currentState(), "Close");
  app->AdvanceSeconds(0.5);
  EXPECT_FALSE(Shown(ui()->tutorial.get()));
  // Leaving the level counts as finishing the tutorial, even though no plug was moved.
  EXPECT_FALSE(gm()->Tutorial());
}

TEST_F(UiPanel, TheLeaveConfirmationCancelsBackToTheMenuOrQuits) {
  Boot();
  SwitchTo(UISTATE::LEAVE);
  UILeave* leave = ui()->GetUILeave();
  ASSERT_NE(leave, nullptr);
  const int declines = Played(SFX::DECLINE);
  const std::uint64_t pulses = haptics().pulseCount();
  leave->cancel->onClick.Invoke();
  EXPECT_EQ(Played(SFX::DECLINE), declines + 1);
  EXPECT_EQ(haptics().pulseCount(), pulses + 1);
  EXPECT_EQ(leave->anim->currentState(), "Close");
  // The confirmation stays for its closing animation: still LEAVE at 0.3 s, MENU by 0.4 s.
  app->AdvanceSeconds(0.3);
  EXPECT_EQ(ui()->currState, UISTATE::LEAVE);
  app->AdvanceSeconds(0.1);
  EXPECT_EQ(ui()->currState, UISTATE::MENU);
  EXPECT_FALSE(Shown(ui()->leaveConfirm.get()));

  SwitchTo(UISTATE::LEAVE);
  // The total over all sounds, not just one clip, because confirming must play nothing whatsoever.
  const int sounds = audio()->PlayedTotal();
  const std::uint64_t pulsesBefore = haptics().pulseCount();
  ASSERT_FALSE(app->hasQuit());
  leave->confirm->onClick.Invoke();
  // Checked without running a frame: the quit has to be registered within the click itself.
  EXPECT_TRUE(app->hasQuit());
  EXPECT_EQ(audio()->PlayedTotal(), sounds);
  EXPECT_EQ(haptics().pulseCount(), pulsesBefore);
}

}  // namespace
}  // namespace ui_test
