// The shop screen: its balance, the back button and the tabs that bring a panel to the front.
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "tests/game/ShopTestSupport.h"

namespace shop_test {
namespace {

class ShopScreen : public ShopFixture {
 protected:
  // A tab button sits directly under its panel, and the last sibling is drawn on top, so the panel
  // is in front when its index is childCount - 1. Moving a button deeper into its panel would
  // break this.
  bool InFront(const engine::Ref<engine::Button>& tab) {
    const engine::Transform& panel = *tab->transform().parent();
    return panel.GetSiblingIndex() == panel.parent()->childCount() - 1;
  }
  std::vector<std::string> ClickNames() const {
    std::vector<std::string> names;
    for (const Event& event : EventsNamed("button_click")) names.push_back(event.params.at(0).second);
    return names;
  }
};

// Member pointers let one loop press each tab and look up its button; `sprite` is an index into
// the shop's tabSpr, and `sent` is the button name expected in the analytics.
struct Tab {
  void (UIShop::*press)();
  engine::Ref<engine::Button> UIShop::*button;
  int sprite;
  std::string sent;
};

const Tab kTabs[] = {
    {&UIShop::Pattern, &UIShop::pattern, 2, "shop_wire"},
    {&UIShop::Wire, &UIShop::wire, 1, "shop_pattern"},
    {&UIShop::Board, &UIShop::board, 0, "shop_board"},
};

TEST_F(ShopScreen, ATabHidesAtOnceAndItsPanelComesToTheFrontAfterFourTenthsOfASecond) {
  Open();
  OpenShop();
  // Start from the board in front, so every tab below has a change to make.
  Front(&UIShop::Board);
  // Wire, pattern, board: each panel is behind another when its tab is pressed, which the check
  // before the wait relies on. The board comes last because it starts in front.
  for (const Tab& tab : {kTabs[1], kTabs[0], kTabs[2]}) {
    SCOPED_TRACE(tab.sent);
    const engine::Ref<engine::Button>& pressed = shop().*tab.button;
    const int accepts = audio->PlayedCount(SFX::ACCEPT);
    (shop().*tab.press)();
    EXPECT_EQ(audio->PlayedCount(SFX::ACCEPT), accepts + 1);
    EXPECT_EQ(ClickNames().back(), tab.sent);
    // Only the pressed tab is hidden, so the one hidden by the previous press must be back.
    for (const Tab& other : kTabs) {
      EXPECT_EQ((shop().*other.button)->gameObject().activeSelf(), other.button != tab.button);
    }
    for (const auto& image : shop().tabImg) EXPECT_EQ(image->sprite, shop().tabSpr[tab.sprite]);
    for (SkinPanel* panel : {static_cast<SkinPanel*>(&pattern()), static_cast<SkinPanel*>(&wire()),
                             static_cast<SkinPanel*>(&board())}) {
      EXPECT_EQ(panel->anim->currentState(), "Close");
    }
    EXPECT_FALSE(InFront(pressed));
    // 0.35 s falls short of the 0.4 s wait, and the further 0.1 s makes 0.45 s, just past it.
    app->AdvanceSeconds(0.35);
    EXPECT_FALSE(InFront(pressed));
    app->AdvanceSeconds(0.1);
    EXPECT_TRUE(InFront(pressed));
  }
}

TEST_F(ShopScreen, ThePanelComesToTheFrontOnRealTimeWhileTheGameIsPaused) {
  Open();
  OpenShop();
  // With game time stopped, a wait counted in scaled time would never end.
  engine::Clock::Main().SetTimeScale(0);
  shop().Board();
  app->AdvanceSeconds(0.35);
  EXPECT_FALSE(InFront(shop().board));
  app->AdvanceSeconds(0.1);
  EXPECT_TRUE(InFront(shop().board));
  // The checks above are EXPECTs, which carry on after a failure, so the time scale is put back
  // either way.
  engine::Clock::Main().SetTimeScale(1);
}

// The board is pressed at 0 s and due at 0.4 s, the wire at 0.1 s and due at 0.5 s. The checks
// fall at 0.42 s, when the board is in front, and at 0.52 s, when the wire has replaced it.
TEST_F(ShopScreen, OfTwoTabsPressedWithinFourTenthsOfASecondTheLaterWins) {
  Open();
  OpenShop();
  shop().Board();
  app->AdvanceSeconds(0.1);
  shop().Wire();
  app->AdvanceSeconds(0.32);
  EXPECT_TRUE(InFront(shop().board));  // the first press has come due
  app->AdvanceSeconds(0.1);
  EXPECT_TRUE(InFront(shop().wire));
  // A further second shows that nothing brings the board forward again, and the hidden tab matches
  // the last press.
  app->AdvanceSeconds(1);
  EXPECT_TRUE(InFront(shop().wire));
  EXPECT_FALSE(shop().wire->gameObject().activeSelf());
  EXPECT_TRUE(shop().board->gameObject().activeSelf());
}

TEST_F(ShopScreen, HomeClosesTheShopAndGoesBackToTheMenu) {
  Open();
  OpenShop();
  const int accepts = audio->PlayedCount(SFX::ACCEPT);
  shop().Home();
  EXPECT_EQ(audio->PlayedCount(SFX::ACCEPT), accepts + 1);
  EXPECT_EQ(shop().Anim()->currentState(), "Close");
  EXPECT_EQ(ClickNames().back(), "shop_home");
  EXPECT_TRUE(blocker->activeSelf());
  // The shop object must outlive the start of its closing animation: still active at 0.3 s, off by
  // 0.4 s, when the blocker is down too.
  app->AdvanceSeconds(0.3);
  EXPECT_TRUE(ui->shop->activeSelf());
  app->AdvanceSeconds(0.1);
  EXPECT_FALSE(ui->shop->activeSelf());
  EXPECT_EQ(ui->currState, UISTATE::MENU);
  EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(ShopScreen, EnteringTheShopShowsTheBalanceOfThatMoment) {
  Open();
  gm->Money(1234);
  OpenShop();
  EXPECT_EQ(shop().money->text(), "1234");
  shop().Home();
  app->AdvanceSeconds(0.5);
  // Money with an argument sets the balance and does not add to it, so the full sum is passed.
  gm->Money(1234 + 50);  // coins earned since, as from a lost game
  OpenShop();
  EXPECT_EQ(shop().money->text(), "1284");
}

// The other tests call the handlers directly; this one fails if a button is not connected to its
// handler or cannot be hit at its centre.
TEST_F(ShopScreen, TheButtonsOfTheScreenAreWired) {
  Open();
  OpenShop();
  // Taps through the input system: the back button and a tab of a panel behind the front one.
  Tap(shop().board->gameObject());
  EXPECT_EQ(ClickNames().back(), "shop_board");
  app->AdvanceSeconds(0.5);
  EXPECT_TRUE(InFront(shop().board));
  Tap(shop().backHome->gameObject());
  EXPECT_EQ(ClickNames().back(), "shop_home");
  app->AdvanceSeconds(0.5);
  EXPECT_EQ(ui->currState, UISTATE::MENU);
}

}  // namespace
}  // namespace shop_test
