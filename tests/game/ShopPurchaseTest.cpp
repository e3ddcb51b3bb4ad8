// Buying a random locked skin: the skins won in turn, the prices paid, the last skin of a kind,
// the exact price, saved skins that disagree, and what reaches the disk.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/game/ShopTestSupport.h"

namespace shop_test {
namespace {

class ShopPurchase : public ShopFixture {
 protected:
  SkinPanel& PanelOf(int row) {
    if (row == 0) return pattern();
    if (row == 1) return wire();
    return board();
  }
  // The buy names sent so far, in order.
  std::vector<std::string> BuyClicks() const {
    std::vector<std::string> names;
    for (const Event& event : EventsNamed("button_click")) {
      const std::string& name = event.params.at(0).second;
      if (name.starts_with("buy_skin_")) names.push_back(name);
    }
    return names;
  }
};

struct WinOrder {
  int row;
  void (UIShop::*tab)();
  std::vector<int> skins;  // empty: any order of `anyOf`
  std::set<int> anyOf;
  std::vector<int> prices;
  std::string buyName;
};

TEST_F(ShopPurchase, FromAFreshStartEachKindWinsItsSkinsInTurnAtRisingPrices) {
  const WinOrder orders[] = {
      {0, &UIShop::Pattern, {1, 3, 2, 4, 5}, {}, {3000, 3800, 4600, 5400, 6200}, "buy_skin_wire"},
      {1, &UIShop::Wire, {}, {1, 2}, {5000, 6200}, "buy_skin_pattern"},
      {2, &UIShop::Board, {1, 5, 2, 4, 3}, {}, {4000, 5000, 6000, 7000, 8000}, "buy_skin_board"},
  };
  Open();
  gm->Money(100000);
  OpenShop();
  for (const WinOrder& order : orders) {
    SkinPanel& panel = PanelOf(order.row);
    SCOPED_TRACE(panel.gameObject().name());
    Front(order.tab);
    std::vector<int> won;
    for (std::size_t i = 0; i < order.prices.size(); ++i) {
      SCOPED_TRACE(i);
      const int before = gm->Money();
      EXPECT_EQ(panel.price->text(), std::to_string(order.prices[i]));
      Buy(panel);
      const int skin = gm->skinUsed[order.row];
      won.push_back(skin);
      EXPECT_EQ(before - gm->Money(), order.prices[i]);
      EXPECT_EQ(gm->totalSkin[order.row], static_cast<int>(i) + 1);
      EXPECT_TRUE(gm->skinBought[order.row][skin]);
      EXPECT_EQ(FrameOf(panel, skin), Selected(panel));
      EXPECT_FALSE(panel.skinButton[skin]->locked->activeSelf());
      EXPECT_TRUE(panel.skinButton[skin]->selectedSkinToggle->interactable);
      EXPECT_EQ(panel.lockedSkinButton.size(), order.prices.size() - i - 1);
      EXPECT_EQ(panel.lockedSkin.size(), panel.lockedSkinButton.size());
      if (order.row == 2) {
        EXPECT_EQ(PadShown(), skin);
      }
      EXPECT_FALSE(blocker->activeSelf());
    }
    if (order.skins.empty()) {
      EXPECT_EQ(std::set<int>(won.begin(), won.end()), order.anyOf);
    } else {
      EXPECT_EQ(won, order.skins);
    }
    EXPECT_TRUE(panel.soldOut->activeSelf());
    EXPECT_FALSE(panel.buySkin->interactable);
  }
  const std::vector<std::string> clicks = BuyClicks();
  EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "buy_skin_wire"), 5);
  EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "buy_skin_pattern"), 2);
  EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "buy_skin_board"), 5);
}

// While the highlight hops the input is blocked and the coins are only shown as spent. With s
// steps (13 to 19) the hops wait 1/(s-1), ..., 1/2, 1 s and the award a further second, so a
// purchase lasts between 1 + H(12) and 1 + H(18) seconds of game time (H the harmonic sums).
TEST_F(ShopPurchase, TheHighlightSlowsDownOverThirteenToNineteenStepsBeforeTheAward) {
  Open();
  gm->Money(100000);
  OpenShop();
  Front(&UIShop::Board);
  const int randomsBefore = audio->PlayedCount(SFX::RANDOM);
  const double pressedAt = app->clock().time();
  board().BuySkin();
  EXPECT_TRUE(blocker->activeSelf());
  EXPECT_TRUE(board().purchasing->activeSelf());
  EXPECT_FALSE(board().notif->activeSelf());
  EXPECT_EQ(board().money->text(), std::to_string(100000 - 4000));

  while (board().purchasing->activeSelf()) {
    int highlighted = 0;
    for (const auto& image : board().lockedSkin) highlighted += image->sprite == board().selectedLockedSkin;
    ASSERT_EQ(highlighted, 1);
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_EQ(gm->Money(), 100000);  // the coins go at the award
    app->AdvanceFrame();
    ASSERT_LT(app->clock().time() - pressedAt, 10.0);
  }
  const double lasted = app->clock().time() - pressedAt;
  EXPECT_GT(lasted, 4.1);  // 1 + H(12) = 4.103
  EXPECT_LT(lasted, 4.6);  // 1 + H(18) = 4.495, plus a frame per wait
  // Repeated picks are silent, the first never is.
  const int sounds = audio->PlayedCount(SFX::RANDOM) - randomsBefore;
  EXPECT_GE(sounds, 1);
  EXPECT_LE(sounds, 19);
  EXPECT_TRUE(board().changeSkin);
  EXPECT_EQ(gm->Money(), 100000 - 4000);
}

TEST_F(ShopPurchase, TheLastSkinOfAKindTakesOneStepAndSellsTheKindOut) {
  SavedPlayer player;
  player.money = 100000;
  for (auto& row : player.skins.skinBought) row = {true, true, true, true, true, false};
  player.skins.skinBought[1] = {true, true, false, false, false, false};
  player.skins.totalSkin = {4, 1, 4};
  OpenWith(player);
  OpenShop();

  struct Last {
    int row;
    void (UIShop::*tab)();
    int skin;
    int price;
    bool pressableAfterUpdate;
  };
  const Last lasts[] = {{0, &UIShop::Pattern, 5, 6200, false}, {1, &UIShop::Wire, 2, 6200, true},
                        {2, &UIShop::Board, 5, 8000, true}};
  for (const Last& last : lasts) {
    SkinPanel& panel = PanelOf(last.row);
    SCOPED_TRACE(panel.gameObject().name());
    Front(last.tab);
    const int randoms = audio->PlayedCount(SFX::RANDOM);
    const int before = gm->Money();
    panel.BuySkin();
    // One step, then a second of game time before the award.
    app->AdvanceSeconds(0.9);
    EXPECT_TRUE(panel.purchasing->activeSelf());
    EXPECT_EQ(gm->totalSkin[last.row], player.skins.totalSkin[last.row]);
    app->AdvanceSeconds(0.2);
    EXPECT_FALSE(panel.purchasing->activeSelf());
    EXPECT_EQ(audio->PlayedCount(SFX::RANDOM), randoms + 1);
    EXPECT_EQ(gm->skinUsed[last.row], last.skin);
    EXPECT_EQ(before - gm->Money(), last.price);
    EXPECT_TRUE(panel.soldOut->activeSelf());
    EXPECT_FALSE(panel.buySkin->interactable);

    // A later refresh lets the board and wire buttons be pressed again; a press does nothing.
    ui->UpdateShopPrice();
    EXPECT_EQ(panel.buySkin->interactable, last.pressableAfterUpdate);
    EXPECT_TRUE(panel.soldOut->activeSelf());
    EXPECT_TRUE(panel.disable->activeSelf());
    const std::size_t clicks = BuyClicks().size();
    const int buys = audio->PlayedCount(SFX::BUY);
    const int balance = gm->Money();
    panel.BuySkin();
    app->AdvanceSeconds(2);
    EXPECT_FALSE(panel.purchasing->activeSelf());
    EXPECT_EQ(gm->Money(), balance);
    EXPECT_EQ(BuyClicks().size(), clicks);
    EXPECT_EQ(audio->PlayedCount(SFX::BUY), buys);
  }
}

TEST_F(ShopPurchase, ThePriceExactlyIsEnoughAndOneCoinLessIsNot) {
  struct Case {
    int money;
    bool buys;
  };
  for (const Case c : {Case{5000, true}, Case{4999, false}}) {
    SCOPED_TRACE(c.money);
    SavedPlayer player;
    player.money = c.money;
    player.skins.skinBought[2][1] = true;
    player.skins.totalSkin[2] = 1;
    OpenWith(player);
    OpenShop();
    Front(&UIShop::Board);
    const int buys = audio->PlayedCount(SFX::BUY);
    board().BuySkin();
    EXPECT_EQ(board().purchasing->activeSelf(), c.buys);
    EXPECT_EQ(blocker->activeSelf(), c.buys);
    app->AdvanceSeconds(30);
    EXPECT_EQ(gm->Money(), c.buys ? 0 : 4999);
    EXPECT_EQ(gm->totalSkin[2], c.buys ? 2 : 1);
    EXPECT_EQ(audio->PlayedCount(SFX::BUY), buys + (c.buys ? 1 : 0));
    EXPECT_EQ(BuyClicks().size(), c.buys ? 1u : 0u);
    EXPECT_EQ(LockedSkins(board()).size(), c.buys ? 3u : 4u);
    // The other run's analytics stay in the same folder: start the next case from none.
    std::filesystem::remove(dataDir / engine::AnalyticsService::FileName);
  }
}

// Saved skins that own more tiles than their count says leave fewer locked tiles than the
// fixed final pick expects; the purchase still wins a locked skin.
TEST_F(ShopPurchase, SavedSkinsThatDisagreeWithTheirCountStillWinALockedSkin) {
  struct Case {
    int counted;  // totalSkin as saved
    int steps;    // 1 for the last-skin purchase, else several
  };
  for (const Case c : {Case{1, 0}, Case{3, 0}, Case{4, 1}}) {
    SCOPED_TRACE(c.counted);
    SavedPlayer player;
    player.money = 100000;
    player.skins.skinBought[2] = {true, true, true, true, true, false};
    player.skins.totalSkin[2] = c.counted;
    OpenWith(player);
    OpenShop();
    Front(&UIShop::Board);
    ASSERT_EQ(LockedSkins(board()), std::vector<int>{5});
    Buy(board());
    EXPECT_EQ(gm->skinUsed[2], 5);
    EXPECT_TRUE(gm->skinBought[2][5]);
    EXPECT_EQ(gm->totalSkin[2], c.counted + 1);
    EXPECT_EQ(100000 - gm->Money(), 1000 * c.counted + 4000);
    EXPECT_TRUE(board().lockedSkinButton.empty());
    EXPECT_FALSE(blocker->activeSelf());
  }
}

TEST_F(ShopPurchase, BoughtSkinsSurviveARestart) {
  Open();
  gm->Money(20000);
  OpenShop();
  Front(&UIShop::Board);
  Buy(board());
  Front(&UIShop::Pattern);
  Buy(pattern());
  ASSERT_EQ(gm->skinUsed[2], 1);
  ASSERT_EQ(gm->skinUsed[0], 1);

  Restart();
  EXPECT_EQ(gm->Money(), 20000 - 4000 - 3000);
  EXPECT_EQ(gm->skinUsed[2], 1);
  EXPECT_EQ(gm->totalSkin[2], 1);
  EXPECT_EQ(gm->totalSkin[0], 1);
  EXPECT_EQ(LockedSkins(board()), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(LockedSkins(pattern()), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(LockedSkins(wire()), (std::vector<int>{1, 2}));
  EXPECT_EQ(FrameOf(board(), 1), Selected(board()));
  EXPECT_EQ(FrameOf(board(), 0), Normal(board()));
  EXPECT_EQ(board().price->text(), "5000");
  EXPECT_EQ(pattern().price->text(), "3800");
  EXPECT_EQ(PadShown(), 1);
}

// Ends the process in the frame a purchase is awarded, after everything in the frame but the
// store's own end-of-frame flush: what is on disk then is what the award itself committed.
class ExitAfterAward : public engine::Component {
 public:
  GameManager* game = nullptr;
  int row = 0;
  int counted = 0;

 protected:
  void LateUpdate() override {
    if (game && game->totalSkin[row] != counted) _exit(0);
  }
};

TEST_F(ShopPurchase, AKillRightAfterTheAwardKeepsCoinsAndSkinsTogether) {
  ShopAssetRoot();  // made before the fork, so this process owns it and removes it at the end
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Open();
    if (!ui || !ui->FirstSwitchDone()) _exit(2);
    gm->Money(10000);
    OpenShop();
    app->AdvanceFrame();  // the balance above is on disk
    auto* watcher = app->scene().CreateObject("Watcher")->AddComponent<ExitAfterAward>();
    watcher->game = gm;
    watcher->row = 2;
    board().BuySkin();
    for (int frame = 0; frame < 60 * 30; ++frame) app->AdvanceFrame();
    _exit(3);  // no award came
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  Open();
  EXPECT_EQ(gm->Money(), 10000 - 4000);
  EXPECT_TRUE(gm->skinBought[2][1]);
  EXPECT_EQ(gm->skinUsed[2], 1);
  EXPECT_EQ(gm->totalSkin[2], 1);
  EXPECT_EQ(board().price->text(), "5000");
}

}  // namespace
}  // namespace shop_test
