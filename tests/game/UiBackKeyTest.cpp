// The device back key on the running screens: what it does in each state, and when it is
// ignored (before the menu first came, and while the input blocker is up).
#include <string>
#include <vector>

#include "game/shop/UIShop.h"
#include "game/ui/UILeave.h"
#include "tests/game/UiTestSupport.h"

namespace ui_test {
namespace {

class UiBackKey : public UiFixture {
 protected:
  void SwitchTo(UISTATE state) {
    ui()->UIState(state, 0);
    ASSERT_TRUE(UntilSwitched());
    ASSERT_EQ(ui()->currState, state);
  }
};

struct BackRow {
  UISTATE from;
  UISTATE to;        // the state it leads to; `from` when it does nothing
  SFX sound;         // the tap it makes; DEFAULT for none
  int vibrations;
};

TEST_F(UiBackKey, ActsOnTheCurrentState) {
  Boot();
  const std::vector<BackRow> rows = {
      {UISTATE::MENU, UISTATE::LEAVE, SFX::ACCEPT, 1},
      {UISTATE::LEAVE, UISTATE::MENU, SFX::DECLINE, 1},
      {UISTATE::SETTINGS, UISTATE::MENU, SFX::ACCEPT, 1},
      {UISTATE::SHOP, UISTATE::MENU, SFX::ACCEPT, 1},
      {UISTATE::RESULT, UISTATE::RESULT, SFX::DEFAULT, 0},
      {UISTATE::LOSE, UISTATE::LOSE, SFX::DEFAULT, 0},
      {UISTATE::INGAME, UISTATE::INGAME, SFX::DEFAULT, 0},
      {UISTATE::INGAME_TIME, UISTATE::INGAME_TIME, SFX::DEFAULT, 0},
      {UISTATE::STAGESELECT, UISTATE::STAGESELECT, SFX::DEFAULT, 0},
  };
  for (const BackRow& row : rows) {
    SCOPED_TRACE(std::string("back in ") + std::string(engine::EnumName(row.from)));
    SwitchTo(row.from);
    app->AdvanceSeconds(0.1);
    const int accepts = Played(SFX::ACCEPT);
    const int declines = Played(SFX::DECLINE);
    const std::uint64_t pulses = haptics().pulseCount();

    PressBack();
    const bool acted = row.to != row.from;
    EXPECT_EQ(ui()->RaycastShown(), acted);  // an action asks for a switch at once
    ASSERT_TRUE(UntilSwitched(2));
    app->AdvanceSeconds(0.1);
    EXPECT_EQ(ui()->currState, row.to);
    EXPECT_EQ(Played(SFX::ACCEPT) - accepts, row.sound == SFX::ACCEPT ? 1 : 0);
    EXPECT_EQ(Played(SFX::DECLINE) - declines, row.sound == SFX::DECLINE ? 1 : 0);
    EXPECT_EQ(haptics().pulseCount() - pulses, static_cast<std::uint64_t>(row.vibrations));
    if (row.vibrations > 0) {
      EXPECT_EQ(haptics().pulses().back().milliseconds, 25);
    }
  }
}

TEST_F(UiBackKey, OnTheMenuOpensTheLeaveConfirmationOverIt) {
  Boot();
  PressBack();
  ASSERT_TRUE(UntilSwitched());
  EXPECT_TRUE(Shown(ui()->leaveConfirm.get()));
  EXPECT_TRUE(Shown(ui()->mainMenu.get()));
  // Back again is Cancel: the confirmation closes and the menu stays.
  PressBack();
  EXPECT_EQ(ui()->GetUILeave()->anim->currentState(), "Close");
  ASSERT_TRUE(UntilSwitched());
  EXPECT_FALSE(Shown(ui()->leaveConfirm.get()));
  EXPECT_TRUE(Shown(ui()->mainMenu.get()));
}

TEST_F(UiBackKey, IsIgnoredWhileTheBlockerIsUp) {
  Boot();
  ui()->RaycastTarget(true);
  const int accepts = Played(SFX::ACCEPT);
  PressBack();
  app->AdvanceSeconds(0.5);
  EXPECT_EQ(ui()->currState, UISTATE::MENU);
  EXPECT_FALSE(Shown(ui()->leaveConfirm.get()));
  EXPECT_EQ(Played(SFX::ACCEPT), accepts);

  // Also during the delay of a switch that is on its way.
  ui()->RaycastTarget(false);
  ui()->UIState(UISTATE::SETTINGS, 0.3f);
  app->AdvanceFrame();
  PressBack();
  ASSERT_TRUE(UntilSwitched());
  app->AdvanceSeconds(0.6);
  EXPECT_EQ(ui()->currState, UISTATE::SETTINGS);
  EXPECT_TRUE(Shown(ui()->settings.get()));
}

TEST_F(UiBackKey, IsIgnoredUntilTheMenuFirstCame) {
  Open();
  app->AdvanceFrames(30);
  ASSERT_FALSE(ui()->FirstSwitchDone());
  PressBack();
  ASSERT_TRUE(app->AdvanceUntil([this] { return ui()->FirstSwitchDone(); }, 60));
  app->AdvanceSeconds(0.5);
  EXPECT_EQ(ui()->currState, UISTATE::MENU);
  EXPECT_FALSE(Shown(ui()->leaveConfirm.get()));
  EXPECT_EQ(Played(SFX::ACCEPT), 0);
}

}  // namespace
}  // namespace ui_test
