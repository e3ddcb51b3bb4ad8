// The transition curtain on the running game: the level transition (shrink, load the next
// level, back to play) and the home transition, also while the game clock stands still.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/board/LevelController.h"
#include "game/ui/UITransition.h"
#include "tests/game/UiTestSupport.h"

namespace ui_test {
namespace {

// Reads the curtain through the manager's own fields, so ui() must exist: call these helpers only
// after Boot. Visibility and opacity are separate here, as a curtain can be shown while its alpha
// changes.
class UiTransition : public UiFixture {
 protected:
  engine::GameObject* curtain() const { return ui()->transition.get(); }
  float CurtainAlpha() const { return ui()->GetUITransition()->background->color.a; }
  // Reads the whole event file again on each call, so a wait that polls it notices lines written
  // since the last frame.
  int CountEvents(const std::string& name) const {
    int count = 0;
    for (const Event& event : Events()) count += event.name == name ? 1 : 0;
    return count;
  }
};

TEST_F(UiTransition, TheLevelTransitionLoadsTheNextLevelThenClearsOverThePanel) {
  Boot();
  ui()->UIState(UISTATE::RESULT, 0);
  ASSERT_TRUE(UntilSwitched());
  // A Ref instead of a plain pointer, because the test later asks whether this very board has been
  // destroyed; the Ref then turns false.
  const engine::Ref<LevelController> oldBoard(gm()->GetLevelController());
  ASSERT_TRUE(oldBoard);
  const double start = app->clock().realTime();

  ui()->StartTransition(0);
  EXPECT_TRUE(Shown(curtain()));
  EXPECT_FLOAT_EQ(CurtainAlpha(), 1.0f);

  // The level_start event marks the end of the load. At that moment the curtain must still cover
  // the screen, as the switch to INGAME comes after it.
  ASSERT_TRUE(app->AdvanceUntil([this] { return CountEvents("level_start") > 0; }, 20));
  // The shrink, 0.7 s and the load come first, however short the requested delay.
  EXPECT_GE(app->clock().realTime() - start, 0.7);
  EXPECT_FALSE(oldBoard);  // replaced by the board just loaded
  EXPECT_NE(gm()->GetLevelController(), nullptr);
  EXPECT_EQ(Events().back(), (Event{"level_start", {{"level", std::to_string(gm()->LatestLevel())}}}));
  EXPECT_TRUE(Shown(curtain()));

  ASSERT_TRUE(UntilSwitched());
  EXPECT_EQ(ui()->currState, UISTATE::INGAME);
  EXPECT_TRUE(Shown(ui()->gameplay.get()));
  EXPECT_FALSE(Shown(ui()->result.get()));
  EXPECT_TRUE(Shown(curtain()));  // the new screen is in place before the curtain clears

  ASSERT_TRUE(app->AdvanceUntil([this] { return !Shown(curtain()); }, 2));
  EXPECT_FLOAT_EQ(CurtainAlpha(), 0.0f);
  // Counted again at the end, so that a second start of the level during the switch or the fade
  // would show.
  EXPECT_EQ(CountEvents("level_start"), 1);
}

TEST_F(UiTransition, TheHomeTransitionGoesHomeAfterItsPause) {
  Boot();
  gm()->isTimeTrial = true;
  ui()->UIState(UISTATE::RESULT_TIME, 0);
  ASSERT_TRUE(UntilSwitched());

  ui()->StartTransition();
  EXPECT_TRUE(Shown(curtain()));
  // The pause is bracketed: at 0.6 s nothing has changed yet, at 0.8 s the menu is in place under
  // the curtain.
  app->AdvanceSeconds(0.6);
  EXPECT_EQ(ui()->currState, UISTATE::RESULT_TIME);
  EXPECT_TRUE(gm()->isTimeTrial);
  app->AdvanceSeconds(0.2);
  EXPECT_EQ(ui()->currState, UISTATE::MENU);
  EXPECT_TRUE(Shown(ui()->mainMenu.get()));
  EXPECT_FALSE(Shown(ui()->resultTime.get()));
  EXPECT_TRUE(Shown(curtain()));
  ASSERT_TRUE(app->AdvanceUntil([this] { return !Shown(curtain()); }, 2));
  // The time trial flag may clear later than the menu appears, so it is waited for instead of
  // checked at once.
  EXPECT_TRUE(app->AdvanceUntil([this] { return !gm()->isTimeTrial; }, 10));
}

TEST_F(UiTransition, TheCurtainIsOpaqueAgainAtEveryShowing) {
  Boot();
  ui()->StartTransition();
  ASSERT_TRUE(app->AdvanceUntil([this] { return !Shown(curtain()); }, 5));
  ASSERT_FLOAT_EQ(CurtainAlpha(), 0.0f);
  // The first run leaves the background at alpha 0, so without a reset this second showing would
  // be an invisible curtain.
  ui()->StartTransition();
  EXPECT_FLOAT_EQ(CurtainAlpha(), 1.0f);
  ASSERT_TRUE(app->AdvanceUntil([this] { return !Shown(curtain()); }, 5));
}

TEST_F(UiTransition, TheHomeTransitionCompletesWhileTheGameClockStandsStill) {
  Boot();
  // A switch to MENU does not restore the time scale, so the pause and the fade both have to
  // finish with the clock at 0.
  app->clock().SetTimeScale(0);
  ui()->StartTransition();
  ASSERT_TRUE(app->AdvanceUntil([this] { return !Shown(curtain()); }, 5));
  EXPECT_EQ(ui()->currState, UISTATE::MENU);
  EXPECT_FLOAT_EQ(CurtainAlpha(), 0.0f);
}

}  // namespace
}  // namespace ui_test
