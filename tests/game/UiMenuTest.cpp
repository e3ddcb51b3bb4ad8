// The main menu: its fill (coins, level, the progress of the group of five levels and the
// instrument it unlocks, the shop marker) and its five buttons with their analytics.
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/ui/UIMenu.h"
#include "tests/game/UiTestSupport.h"

namespace ui_test {
namespace {

// Boots the game headless, puts chosen values into the game manager and checks what the main menu
// draws and what its buttons set off. The fill tests set their values first and then call
// EnableUIMenu, which reads them. The button tests note the event, sound and pulse counts, fire
// onClick directly and compare the differences, then advance the clock to catch the change of
// state. The blocker test goes through pointer input instead, because invoking onClick would
// bypass whatever lies on top of the button.
class UiMenu : public UiFixture {
 protected:
  UIMenu* menu() const { return ui()->GetUIMenu(); }
  // A finger press and release at the centre of the object's rect on screen.
  void Tap(const engine::GameObject& object) {
    const engine::Rect rect = engine::RectTransform::ScreenRectOf(object);
    const engine::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    app->input().PointerDown(centre);
    // Press and release get a frame each, so the input is handled as finger down and then finger
    // up, and the click has been dealt with by the time Tap returns.
    app->AdvanceFrame();
    app->input().PointerUp(centre);
    app->AdvanceFrame();
  }
  // Events sent since `from` (an index into Events()).
  std::vector<Event> EventsSince(std::size_t from) const {
    // Kept in a local so that both iterators below belong to the same vector.
    std::vector<Event> all = Events();
    // The min keeps the start inside the vector: an index past the end gives an empty list instead
    // of an invalid iterator.
    return std::vector<Event>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
  }
};

// One level and the menu expected for it. The marker is (level - 1) % 5 and the steps up to and
// including it are reached: level 19 gives 18 % 5 = 3, so steps 0 to 3 are true. The picture is
// (level - 1) / 5, so 19 gives 3. Level 20 hides the slot, and its -1 is never used as an index.
struct FillRow {
  int level;
  std::vector<bool> reached;  // steps 0 to 4
  int marker;                 // the step carrying the current marker
  bool slotShown;
  int picture;                // instrument picture index when the slot is shown
};

TEST_F(UiMenu, ShowsTheProgressOfTheCurrentGroupOfFiveLevels) {
  Boot();
  ASSERT_NE(menu(), nullptr);
  // The rows take both ends of a group (1 and 5), the first level of the next one (6), and the
  // step from the last level with a slot (19) to one without (20).
  const std::vector<FillRow> rows = {
      {1, {true, false, false, false, false}, 0, true, 0},
      {5, {true, true, true, true, true}, 4, true, 0},
      {6, {true, false, false, false, false}, 0, true, 1},
      {19, {true, true, true, true, false}, 3, true, 3},
      {20, {true, true, true, true, true}, 4, false, -1},
  };
  for (const FillRow& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    gm()->Level(row.level);
    // Both level values are the same here, so the rows do not depend on which of them feeds which
    // part of the menu. A later test sets them apart.
    gm()->LatestLevel(row.level);
    gm()->Money(1234);
    menu()->EnableUIMenu();

    EXPECT_EQ(menu()->coin->text(), "1234");
    EXPECT_EQ(menu()->level->text(), "Level " + std::to_string(row.level));
    for (std::size_t k = 0; k < 5; ++k) {
      // Sprite 1 is the reached look and sprite 0 the one for a step still ahead.
      EXPECT_EQ(menu()->progressionBar[k]->sprite, menu()->progressionBarSpr[row.reached[k] ? 1 : 0]) << "step " << k;
      EXPECT_EQ(menu()->currentStageBar[k]->activeSelf(), static_cast<int>(k) == row.marker) << "marker " << k;
    }
    // Index 5 is the instrument slot behind the five steps. The current marker must not land on
    // it, not even at level 5 or 20, where all five steps are reached.
    EXPECT_FALSE(menu()->currentStageBar[5]->activeSelf());
    EXPECT_EQ(menu()->progressionBar[5]->gameObject().activeSelf(), row.slotShown);
    if (row.slotShown) {
      EXPECT_EQ(menu()->instrumentImg->sprite, menu()->instrumentSpr[static_cast<std::size_t>(row.picture)]);
    }
  }
}

TEST_F(UiMenu, TheCoinLabelFollowsTheBalanceWhileTheMenuIsShown) {
  Boot();
  ASSERT_TRUE(ui()->mainMenu->activeInHierarchy());
  gm()->Money(100);
  menu()->EnableUIMenu();
  ASSERT_EQ(menu()->coin->text(), "100");
  // Coins paid with the menu already up (a shop video that pays after the player went back).
  for (const int balance : {516, 2600, 0}) {
    gm()->Money(balance);
    // One frame and no EnableUIMenu: the label has to pick up the balance by itself. The values go
    // up twice and then down to 0.
    app->AdvanceFrame();
    EXPECT_EQ(menu()->coin->text(), std::to_string(balance));
  }
}

TEST_F(UiMenu, TheInstrumentPictureFollowsTheLatestLevelAndTheBarTheLevelPlayed) {
  Boot();
  // Level 3 puts the marker on step (3 - 1) % 5 = 2, so step 2 is reached and step 3 is not. The
  // latest level 8 gives the caption and picture (8 - 1) / 5 = 1.
  gm()->Level(3);
  gm()->LatestLevel(8);
  menu()->EnableUIMenu();
  EXPECT_EQ(menu()->level->text(), "Level 8");
  EXPECT_EQ(menu()->progressionBar[2]->sprite, menu()->progressionBarSpr[1]);
  EXPECT_EQ(menu()->progressionBar[3]->sprite, menu()->progressionBarSpr[0]);
  EXPECT_TRUE(menu()->currentStageBar[2]->activeSelf());
  EXPECT_EQ(menu()->instrumentImg->sprite, menu()->instrumentSpr[1]);

  // A latest level past the pictures shows none and says which index was missing.
  gm()->Level(12);
  // (30 - 1) / 5 = 5. The picture from the fill above must be cleared as well, or the menu would
  // go on showing instrument 1.
  gm()->LatestLevel(30);
  menu()->EnableUIMenu();
  EXPECT_EQ(menu()->instrumentImg->sprite, nullptr);
  EXPECT_TRUE(LogHas("no instrumentSpr 5"));
}

TEST_F(UiMenu, TheShopMarkerShowsWhenSomethingIsAffordable) {
  Boot();
  gm()->Money(0);
  menu()->EnableUIMenu();
  EXPECT_FALSE(ui()->canBuy);
  EXPECT_FALSE(menu()->shopNotif->activeSelf());

  gm()->Money(1000000);
  menu()->EnableUIMenu();
  EXPECT_TRUE(ui()->canBuy);
  EXPECT_TRUE(menu()->shopNotif->activeSelf());

  // Back to no money, because a marker that is only ever switched on would pass the two checks
  // above.
  gm()->Money(0);
  menu()->EnableUIMenu();
  EXPECT_FALSE(menu()->shopNotif->activeSelf());
}

TEST_F(UiMenu, PlayStartsTheCampaignLevel) {
  Boot();
  // Both mode flags are set beforehand, so the checks below show that Play clears them rather than
  // finding them clear.
  gm()->isLimitMove = true;
  gm()->isTimeTrial = true;
  const std::size_t before = Events().size();
  const int accepts = Played(SFX::ACCEPT);
  const std::uint64_t pulses = haptics().pulseCount();

  menu()->play->onClick.Invoke();
  // The lists are compared whole, so an extra event or a different order fails too. No frame has
  // run since the click, so the events must go out within it.
  EXPECT_EQ(EventsSince(before), (std::vector<Event>{{"button_click", {{"button_name", "start"}}},
                                                     {"level_start", {{"level", std::to_string(gm()->LatestLevel())}}}}));
  EXPECT_FALSE(gm()->isLimitMove);
  EXPECT_FALSE(gm()->isTimeTrial);
  EXPECT_EQ(Played(SFX::ACCEPT), accepts + 1);
  EXPECT_EQ(haptics().pulseCount(), pulses + 1);
  EXPECT_EQ(menu()->anim->currentState(), "Close");

  // The menu has to stay for its closing animation: still MENU at 0.3 s, INGAME by 0.4 s.
  app->AdvanceSeconds(0.3);
  EXPECT_EQ(ui()->currState, UISTATE::MENU);
  app->AdvanceSeconds(0.1);
  EXPECT_EQ(ui()->currState, UISTATE::INGAME);
  EXPECT_TRUE(Shown(ui()->gameplay.get()));
  EXPECT_FALSE(Shown(ui()->mainMenu.get()));
  app->AdvanceSeconds(1.0);
  EXPECT_TRUE(gm()->IsGameplay());
}

TEST_F(UiMenu, TimeTrialsStartsAFreshTrial) {
  Boot();
  // Leftovers of an earlier trial, each different from its starting value (60, 0 and 0), so a
  // value that is not reset shows up.
  gm()->timeTrialCurrTimeLimit = 3;
  gm()->totalStageTimeTrial = 9;
  gm()->totalTimePlayTimeTrial = 70;
  gm()->isLimitMove = true;
  const std::size_t before = Events().size();

  menu()->timeTrial->onClick.Invoke();
  EXPECT_EQ(EventsSince(before),
            (std::vector<Event>{{"button_click", {{"button_name", "start_time_trial"}}}, {"tt_start", {}}}));
  EXPECT_FALSE(gm()->isLimitMove);
  EXPECT_TRUE(gm()->isTimeTrial);
  EXPECT_FLOAT_EQ(gm()->timeTrialCurrTimeLimit, 60);
  EXPECT_EQ(gm()->totalStageTimeTrial, 0);
  EXPECT_FLOAT_EQ(gm()->totalTimePlayTimeTrial, 0);
  EXPECT_EQ(menu()->anim->currentState(), "Close");
  app->AdvanceSeconds(0.4);
  EXPECT_EQ(ui()->currState, UISTATE::INGAME_TIME);
  EXPECT_TRUE(Shown(ui()->gameplayTime.get()));
  EXPECT_FALSE(Shown(ui()->gameplay.get()));
}

TEST_F(UiMenu, LimitedMoveStartsTheLevelWithItsMovePanelAndSendsNothing) {
  Boot();
  const std::size_t before = Events().size();
  const int accepts = Played(SFX::ACCEPT);
  menu()->limitedMove->onClick.Invoke();
  EXPECT_TRUE(gm()->isLimitMove);
  EXPECT_FALSE(gm()->isTimeTrial);
  EXPECT_EQ(Played(SFX::ACCEPT), accepts + 1);
  app->AdvanceSeconds(0.4);
  EXPECT_EQ(ui()->currState, UISTATE::INGAME);
  // The state is INGAME just as for the campaign; the isLimitMove flag decides which panel that
  // state shows.
  EXPECT_TRUE(Shown(ui()->gameplayMove.get()));
  EXPECT_FALSE(Shown(ui()->gameplay.get()));
  // Checked after the switch, so an event sent late would be caught as well.
  EXPECT_EQ(EventsSince(before), std::vector<Event>{});
}

TEST_F(UiMenu, SettingOpensTheSettingsOverTheMenu) {
  Boot();
  const std::size_t before = Events().size();
  const std::string stateBefore = menu()->anim->currentState();
  menu()->setting->onClick.Invoke();
  EXPECT_EQ(EventsSince(before), (std::vector<Event>{{"button_click", {{"button_name", "setting"}}}}));
  // A single frame is enough, because the menu stays open beneath the settings and has no closing
  // animation to wait for.
  app->AdvanceFrame();
  EXPECT_EQ(ui()->currState, UISTATE::SETTINGS);
  EXPECT_TRUE(Shown(ui()->settings.get()));
  EXPECT_TRUE(Shown(ui()->mainMenu.get()));
  EXPECT_EQ(menu()->anim->currentState(), stateBefore);
}

TEST_F(UiMenu, ShopOpensTheShop) {
  Boot();
  const std::size_t before = Events().size();
  const int accepts = Played(SFX::ACCEPT);
  const std::uint64_t pulses = haptics().pulseCount();
  menu()->shop->onClick.Invoke();
  EXPECT_EQ(EventsSince(before), (std::vector<Event>{{"button_click", {{"button_name", "shop"}}}}));
  EXPECT_EQ(menu()->anim->currentState(), "Close");
  EXPECT_EQ(Played(SFX::ACCEPT), accepts + 1);
  EXPECT_EQ(haptics().pulseCount(), pulses + 1);
  app->AdvanceSeconds(0.4);
  EXPECT_EQ(ui()->currState, UISTATE::SHOP);
  EXPECT_TRUE(Shown(ui()->shop.get()));
  EXPECT_FALSE(Shown(ui()->mainMenu.get()));
}

TEST_F(UiMenu, TheBlockerSwallowsTapsOnTheMenu) {
  Boot();
  ui()->RaycastTarget(true);
  Tap(menu()->setting->gameObject());
  app->AdvanceSeconds(0.2);
  EXPECT_EQ(ui()->currState, UISTATE::MENU);
  EXPECT_EQ(Played(SFX::ACCEPT), 0);

  ui()->RaycastTarget(false);
  // The same tap without the blocker. It proves that the tap does reach the button, so the first
  // half cannot pass merely by missing it.
  Tap(menu()->setting->gameObject());
  app->AdvanceSeconds(0.2);
  EXPECT_EQ(ui()->currState, UISTATE::SETTINGS);
  EXPECT_EQ(Played(SFX::ACCEPT), 1);
}

}  // namespace
}  // namespace ui_test
