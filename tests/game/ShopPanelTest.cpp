// The skin panels at rest: what a start-up shows, choosing an owned skin, and the price display.
#include <initializer_list>
#include <utility>

#include "engine/ui/Toggle.h"
#include "tests/game/ShopTestSupport.h"

namespace shop_test {
namespace {

class ShopPanel : public ShopFixture {};

TEST_F(ShopPanel, FreshPlayerSeesTheFirstSkinSelectedAndTheRestLocked) {
  Open();
  BoardSkin& panel = board();
  ASSERT_EQ(panel.skinImg.size(), 6u);
  EXPECT_EQ(FrameOf(panel, 0), Selected(panel));
  // Tile 0 is left out because the first skin is owned from the start.
  for (int tile = 1; tile < 6; ++tile) {
    SCOPED_TRACE(tile);
    EXPECT_EQ(FrameOf(panel, tile), Normal(panel));
    const SkinButton& button = *panel.skinButton[tile];
    EXPECT_EQ(button.skinID, tile);
    EXPECT_TRUE(button.locked->activeSelf());
    EXPECT_FALSE(button.selectedSkinToggle->interactable);
  }
  EXPECT_FALSE(panel.skinButton[0]->locked->activeSelf());
  EXPECT_TRUE(panel.skinButton[0]->selectedSkinToggle->interactable);
  EXPECT_TRUE(panel.skinButton[0]->selectedSkinToggle->isOn());
  EXPECT_EQ(LockedSkins(panel), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(panel.lockedSkin.size(), 5u);
  EXPECT_EQ(panel.price->text(), "4000");
  // skinTotal leaves out the first skin, which needs no buying: six board tiles give 5.
  EXPECT_EQ(panel.skinTotal, 5);
  EXPECT_FALSE(panel.soldOut->activeSelf());

  EXPECT_EQ(pattern().price->text(), "3000");
  EXPECT_EQ(wire().price->text(), "5000");
  EXPECT_EQ(LockedSkins(wire()), (std::vector<int>{1, 2}));
  EXPECT_EQ(wire().skinTotal, 2);
}

// Builds a save whose row 2, the board skins, has the `owned` skins bought and `used` selected.
// totalSkin does not count the first skin, so {0, 1, 2} gives 2; `owned` therefore has to include
// 0, and an empty list would give -1.
SavedPlayer BoardSkinsOwned(std::initializer_list<int> owned, int used, int money = 100) {
  SavedPlayer player;
  player.money = money;
  for (int skin : owned) player.skins.skinBought[2][skin] = true;
  player.skins.skinUsed[2] = used;
  player.skins.totalSkin[2] = static_cast<int>(owned.size()) - 1;
  return player;
}

TEST_F(ShopPanel, ChoosingAnOwnedSkinInTheOpenShopDressesTheBoardAndSavesIt) {
  OpenWith(BoardSkinsOwned({0, 1, 2}, 1));
  // Restoring the saved choice at start-up is silent: only the tile is marked.
  EXPECT_EQ(audio->PlayedCount(SFX::ACCEPT), 0);
  EXPECT_EQ(FrameOf(board(), 1), Selected(board()));
  EXPECT_EQ(FrameOf(board(), 0), Normal(board()));
  EXPECT_TRUE(board().skinButton[1]->selectedSkinToggle->isOn());
  EXPECT_FALSE(board().skinButton[0]->selectedSkinToggle->isOn());
  EXPECT_EQ(PadShown(), 1);

  OpenShop();
  Front(&UIShop::Board);
  // Counted once the shop is open with the board panel in front, so that the difference below
  // comes from the tap alone.
  const int acceptsBefore = audio->PlayedCount(SFX::ACCEPT);
  Tap(*board().skin[2]);
  EXPECT_EQ(audio->PlayedCount(SFX::ACCEPT), acceptsBefore + 1);
  EXPECT_EQ(gm->skinUsed[2], 2);
  EXPECT_EQ(PadShown(), 2);
  // The default of -1 is no skin number, so a choice that was never saved fails here.
  EXPECT_EQ(app->store().GetInt(SkinArrays::SkinUsedKey(2), -1), 2);
  EXPECT_EQ(FrameOf(board(), 2), Selected(board()));
  EXPECT_EQ(FrameOf(board(), 1), Normal(board()));

  // A locked tile cannot be chosen.
  Tap(*board().skin[4]);
  EXPECT_EQ(gm->skinUsed[2], 2);
  EXPECT_EQ(FrameOf(board(), 4), Normal(board()));

  // With the shop hidden a selection marks the tile and nothing else.
  ui->shop->SetActive(false);
  const int acceptsHidden = audio->PlayedCount(SFX::ACCEPT);
  // The toggle is set directly because the tile is hidden along with the shop.
  board().skinButton[0]->selectedSkinToggle->SetIsOn(true);
  // The choice held in memory does move to 0, but the board and the store both stay at 2: dressing
  // and saving need the shop to be open.
  EXPECT_EQ(gm->skinUsed[2], 0);
  EXPECT_EQ(FrameOf(board(), 0), Selected(board()));
  EXPECT_EQ(audio->PlayedCount(SFX::ACCEPT), acceptsHidden);
  EXPECT_EQ(PadShown(), 2);
  EXPECT_EQ(app->store().GetInt(SkinArrays::SkinUsedKey(2), -1), 2);
}

// However the tiles' toggles were left in the editor, the saved choice is the one selected
// once the shop opens.
TEST_F(ShopPanel, TheSavedChoiceStaysSelectedWhenEveryToggleStartsOn) {
  OpenWith(BoardSkinsOwned({0, 1, 2}, 2), [](engine::Template& shopTemplate) {
    for (engine::Toggle* toggle : shopTemplate.root()->GetComponentsInChildren<engine::Toggle>(true)) {
      // Without notification no listener reacts, so the shop begins with several tiles claiming
      // the selection at once, locked ones among them.
      toggle->SetIsOnWithoutNotify(true);
    }
  });
  OpenShop();
  Front(&UIShop::Board);
  for (int tile = 0; tile < 6; ++tile) {
    SCOPED_TRACE(tile);
    // Toggle and frame must agree for each tile: owned tiles 0 and 1 have to be off just like the
    // locked 3 to 5.
    EXPECT_EQ(board().skinButton[tile]->selectedSkinToggle->isOn(), tile == 2);
    EXPECT_EQ(FrameOf(board(), tile), tile == 2 ? Selected(board()) : Normal(board()));
  }
  EXPECT_EQ(gm->skinUsed[2], 2);
  // The tiles must still respond after the clean-up, so an ordinary choice has to move the
  // selection from 2 to 0.
  Tap(*board().skin[0]);
  EXPECT_EQ(gm->skinUsed[2], 0);
  EXPECT_EQ(FrameOf(board(), 0), Selected(board()));
  EXPECT_EQ(FrameOf(board(), 2), Normal(board()));
}

TEST_F(ShopPanel, TheSkinSelectedBeforeAPurchaseCanBeChosenAgainAfterIt) {
  // Owning 0 to 4 leaves skin 5 as the only one to buy, which fixes the outcome of the purchase.
  OpenWith(BoardSkinsOwned({0, 1, 2, 3, 4}, 3, 100000));
  OpenShop();
  Front(&UIShop::Board);
  Buy(board());
  // Buying also selects the new skin. The rest of the test relies on the selection having left
  // skin 3, so it stops here otherwise.
  ASSERT_EQ(gm->skinUsed[2], 5);
  EXPECT_EQ(FrameOf(board(), 5), Selected(board()));
  EXPECT_EQ(FrameOf(board(), 3), Normal(board()));

  Tap(*board().skin[3]);
  EXPECT_EQ(gm->skinUsed[2], 3);
  EXPECT_EQ(PadShown(), 3);
  EXPECT_EQ(FrameOf(board(), 3), Selected(board()));
  EXPECT_EQ(FrameOf(board(), 5), Normal(board()));
}

// What the panels show for a balance: the badge when the next skin is affordable, the
// disabled cover otherwise, and the UI manager's canBuy when any panel can sell.
TEST_F(ShopPanel, ThePriceDisplayFollowsTheBalance) {
  Open();
  OpenShop();
  struct Case {
    int money;
    bool pattern, wire, board;
  };
  // The prices for a fresh player are 3000 for the pattern, 5000 for the wire and 4000 for the
  // board. The balances sit one below and exactly on each price: 2999 buys nothing, while 3000 is
  // already enough for the pattern.
  const Case cases[] = {
      {2999, false, false, false}, {3000, true, false, false}, {3999, true, false, false},
      {4000, true, false, true},   {4999, true, false, true},  {5000, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    // Money() with an argument sets the balance rather than adding to it; 3000 on top of 2999
    // would already afford the board. The panels are read after UpdateShopPrice() so that they
    // reflect the new balance.
    gm->Money(c.money);
    ui->UpdateShopPrice();
    const std::pair<SkinPanel*, bool> panels[] = {{&pattern(), c.pattern}, {&wire(), c.wire}, {&board(), c.board}};
    for (const auto& [panel, affordable] : panels) {
      SCOPED_TRACE(panel->gameObject().name());
      EXPECT_EQ(panel->notif->activeSelf(), affordable);
      EXPECT_EQ(panel->disable->activeSelf(), !affordable);
      EXPECT_FALSE(panel->soldOut->activeSelf());
      // The ad button does not depend on the balance, so it is expected to work in every case.
      EXPECT_TRUE(panel->watchAds->interactable);
    }
    // One affordable panel is enough: at 3000 the pattern alone makes canBuy true.
    EXPECT_EQ(ui->canBuy, c.pattern || c.wire || c.board);
  }
}

TEST_F(ShopPanel, ASoldOutShopCannotSellWhateverTheBalance) {
  SavedPlayer player;
  player.money = 1000000;
  for (auto& row : player.skins.skinBought) row.fill(true);
  // The counts again omit each panel's first skin.
  player.skins.totalSkin = {5, 2, 5};
  OpenWith(player);
  OpenShop();
  // A million covers every price shown here, so canBuy can be false only because nothing is left
  // to sell.
  EXPECT_FALSE(ui->canBuy);
  // The casts give the three panel types one common pointer type, without which the braced list
  // has no deducible element type.
  for (SkinPanel* panel : {static_cast<SkinPanel*>(&pattern()), static_cast<SkinPanel*>(&wire()),
                           static_cast<SkinPanel*>(&board())}) {
    SCOPED_TRACE(panel->gameObject().name());
    EXPECT_TRUE(panel->soldOut->activeSelf());
    EXPECT_TRUE(panel->disable->activeSelf());
    EXPECT_FALSE(panel->notif->activeSelf());
    EXPECT_TRUE(panel->lockedSkinButton.empty());
  }
  // Sold-out panels still show a price, raised by the skins bought: 3000 to 7000 over five
  // patterns, 5000 to 7400 over two wires and 4000 to 9000 over five boards, on average 800, 1200
  // and 1000 a skin.
  EXPECT_EQ(pattern().price->text(), "7000");
  EXPECT_EQ(wire().price->text(), "7400");
  EXPECT_EQ(board().price->text(), "9000");
}

// Saved data may name a wire the panel has no tile for; the panel marks none and says so.
TEST_F(ShopPanel, ASavedChoiceWithoutATileMarksNoneAndWarns) {
  SavedPlayer player;
  // Row 1 holds the wire skins, whose tiles run from 0 to 2, so 4 points past the last one.
  player.skins.skinUsed[1] = 4;
  OpenWith(player);
  // There is no fallback to tile 0: every frame stays normal.
  for (const auto& image : wire().skinImg) EXPECT_EQ(image->sprite.get(), Normal(wire()));
  bool warned = false;
  // The warning comes from start-up, so it is looked for in the log's history. Level, panel name
  // and number must all match in the same message.
  for (const engine::LogMessage& message : engine::Log::History()) {
    warned |= message.level == engine::LogLevel::Warning && message.text.find("WirePanel") != std::string::npos &&
              message.text.find('4') != std::string::npos;
  }
  EXPECT_TRUE(warned);
  // The unusable choice does not stop the shop from opening, and with no wire bought the price is
  // still the first one.
  OpenShop();
  EXPECT_EQ(wire().price->text(), "5000");
}

}  // namespace
}  // namespace shop_test
