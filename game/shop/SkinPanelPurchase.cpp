// The random purchase of a skin panel: the highlight hops between the locked tiles, slowing
// down, and the tile it stops on is won.
#include "game/shop/SkinPanel.h"

#include <string>

#include "engine/base/Random.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tweener.h"
#include "game/core/GameManager.h"
#include "game/effects/Haptics.h"
#include "game/shop/ShopSupport.h"
#include "game/shop/SkinButton.h"
#include "game/ui/UIManager.h"
#include "game/util/MDL.h"

using shop_support::NORMAL_FRAME;

namespace {

// The upper bound is excluded, so an ordinary purchase makes 13 to 19 hops.
constexpr int MIN_STEPS = 13;
constexpr int MAX_STEPS_EXCLUSIVE = 20;
constexpr double PAUSE_BEFORE_AWARD = 1.0;
constexpr float PUNCH_SIZE = 0.2f;
constexpr float PUNCH_SECONDS = 0.2f;
constexpr int PUNCH_VIBRATO = 10;
constexpr float PUNCH_ELASTICITY = 1.0f;

void SetImage(const engine::Ref<engine::Image>& image, std::shared_ptr<engine::Sprite> sprite) {
  if (engine::Image* shown = image.get()) shown->sprite = std::move(sprite);
}

void SetAnimators(const std::vector<engine::Ref<engine::Animator>>& animators, bool on) {
  for (const engine::Ref<engine::Animator>& animator : animators) {
    if (animator) animator->SetEnabled(on);
  }
}

}  // namespace

// Starts a purchase without taking the coins: the label drops at once, while the stored balance
// changes only in Award. With 8000 coins and a price of 5000 the label reads 3000 and the balance
// stays 8000 until the tile is won. Clearing ads is what makes Award charge.
void SkinPanel::BuySkin() {
  const int cost = Price();
  if (purchaseRunning_ || shop_support::Money() < cost || lockedSkinButton.empty()) return;
  shop_support::SendClick(kind().buyName);
  ads = false;

  if (engine::Text* label = price.get()) label->SetText(std::to_string(cost));
  if (engine::Text* label = money.get()) label->SetText(std::to_string(shop_support::Money() - cost));

  RaiseBlocker(true);
  if (engine::GameObject* badge = notif.get()) badge->SetActive(false);
  shop_support::Play(SFX::BUY);
  Haptics::Vibrate(Haptics::TAP_MS);

  // The last skin on sale needs no hopping, so it gets one step. With skinTotal 2, the purchase at
  // n = 0 hops and the one at n = 1 goes straight to its final pick.
  const int steps = Bought() < skinTotal - 1 ? engine::Random::Range(MIN_STEPS, MAX_STEPS_EXCLUSIVE) : 1;
  purchaseRunning_ = true;
  StartRoutine(_BuySkin(steps));
}

// Needs a non-empty locked list, which _BuySkin checks before each call. Only the last step
// consults finalPick: with {4, 2} and n = 1 it returns 2 if at least three tiles are locked, and
// with n = 2 the table has run out and the draw stands.
int SkinPanel::PickLockedIndex(int stepsLeft) const {
  const int lockedCount = static_cast<int>(lockedSkinButton.size());
  const int drawn = engine::Random::Range(0, lockedCount);
  if (stepsLeft != 1) return drawn;
  const std::vector<int>& finalPick = kind().finalPick;
  const int n = Bought();
  if (n < 0 || n >= static_cast<int>(finalPick.size())) return drawn;
  const int fixed = finalPick[n];
  if (fixed >= 0 && fixed < lockedCount) return fixed;
  // Saved skins that disagree with the count leave fewer locked tiles than the table expects:
  // the draw above, a random locked tile, stands.
  MDL::LogWarning(gameObject().name() + ": final pick " + std::to_string(fixed) + " is past the " +
                  std::to_string(lockedCount) + " locked tiles; a random one is won");
  return drawn;
}

// Moves the highlight once per step, then hands the last index to Award through lastHighlighted_.
// The blocker raised here stays up across the waits, and both ways out of the routine lower it.
engine::StagedRoutine SkinPanel::_BuySkin(int rand) {
  purchaseRunning_ = true;
  changeSkin = false;
  lastHighlighted_ = 0;
  tempRnd = -1;
  if (engine::GameObject* overlay = purchasing.get()) overlay->SetActive(true);
  RaiseBlocker(true);

  while (rand > 0) {
    if (lockedSkinButton.empty()) {
      // Nothing left to win (the saved skins say every tile is owned): end as a purchase ends.
      if (engine::GameObject* overlay = purchasing.get()) overlay->SetActive(false);
      RaiseBlocker(false);
      purchaseRunning_ = false;
      co_return;
    }
    SetAnimators(skinAnim, false);
    const int p = PickLockedIndex(rand);
    // tempRnd starts at -1, so the first step is always heard; a later step that draws the same
    // tile again is silent.
    if (p != tempRnd) shop_support::Play(SFX::RANDOM);
    // The old tile is restored before the new one is lit; the other way round, drawing the same
    // tile twice would leave it unlit.
    if (lastHighlighted_ < static_cast<int>(lockedSkin.size())) SetImage(lockedSkin[lastHighlighted_], Frame(NORMAL_FRAME));
    tempRnd = p;
    lastHighlighted_ = p;
    if (p < static_cast<int>(lockedSkin.size())) SetImage(lockedSkin[p], selectedLockedSkin);

    rand -= 1;
    if (rand == 0) {
      changeSkin = true;
      co_await engine::WaitForSeconds{PAUSE_BEFORE_AWARD};
    } else {
      // rand is already lowered here, so 13 steps wait 1/12 s, then 1/11 s, up to 1 s: about 3.1 s
      // before the last pick.
      co_await engine::WaitForSeconds{1.0 / rand};
    }
  }
  Award();
}

void SkinPanel::Award() {
  purchaseRunning_ = false;
  const int index = lastHighlighted_;
  // Leaves before any skin, count or balance is changed, so a tile that has vanished costs
  // nothing.
  if (index < 0 || index >= static_cast<int>(lockedSkinButton.size()) || !lockedSkinButton[index]) {
    MDL::LogWarning(gameObject().name() + ": the won tile " + std::to_string(index) + " is gone");
    if (engine::GameObject* overlay = purchasing.get()) overlay->SetActive(false);
    RaiseBlocker(false);
    return;
  }
  SkinButton& won = *lockedSkinButton[index];
  GameManager* game = GameManager::Instance();

  if (auto* own = won.gameObject().GetComponent<engine::Animator>()) own->SetEnabled(false);
  if (engine::GameObject* effect = won.particle.get()) effect->SetActive(true);
  // The punch ends after this method has returned, so the callback checks that the panel still
  // exists before turning the tile animators back on.
  const engine::Ref<SkinPanel> self(this);
  engine::Tweener::Main()
      .PunchScale(won.transform(), {PUNCH_SIZE, PUNCH_SIZE, PUNCH_SIZE}, PUNCH_SECONDS, PUNCH_VIBRATO, PUNCH_ELASTICITY)
      .OnComplete([self] {
        if (self) SetAnimators(self->skinAnim, true);
      });

  if (index < static_cast<int>(lockedSkin.size())) SetImage(lockedSkin[index], Frame(NORMAL_FRAME));
  engine::Toggle* wonToggle = won.selectedSkinToggle.get();
  if (wonToggle) wonToggle->interactable = true;
  if (engine::GameObject* lock = won.locked.get()) lock->SetActive(false);
  won.UnlockSkin(Row());

  RaiseBlocker(false);

  if (game) {
    // skinUsed still names the previous tile here, so its frame must be reset before the next line
    // overwrites it.
    SetTileFrame(game->skinUsed[Row()], NORMAL_FRAME);
    game->skinUsed[Row()] = won.skinID;
    // The won tile's toggle comes on quietly, so the group's choice is the tile shown as
    // selected and the previous tile can be tapped again.
    if (wonToggle) wonToggle->SetIsOnWithoutNotify(true);
    ChangeSkin(true, game->skinUsed[Row()]);
    ApplyToBoard(game->skinUsed[Row()]);
    game->SaveSkinUsed();
  }

  // Both lists lose the same index so that they stay aligned; index must not be used after this.
  if (index < static_cast<int>(lockedSkin.size())) lockedSkin.erase(lockedSkin.begin() + index);
  lockedSkinButton.erase(lockedSkinButton.begin() + index);

  if (game) {
    // Read before the count goes up, since the price depends on it: a first wire costs 5000, but
    // reading it after the increment would charge 6200.
    const int cost = Price();
    // Every skin entry is written before the balance, whose save flushes the store: one
    // commit carries the coins and the skins together.
    game->totalSkin[Row()] += 1;
    game->SaveTotalSkin();
    if (!ads) game->Money(game->Money() - cost);
  }
  if (UIManager* ui = UIManager::Instance()) ui->UpdateShopPrice();
  shop_support::Play(SFX::GETSKINS);

  // Bought() now includes this skin. Checking after the price refresh means a sold-out panel ends
  // with its buy button off, whatever the refresh did to it.
  if (Bought() >= skinTotal) {
    if (engine::GameObject* marker = soldOut.get()) marker->SetActive(true);
    if (engine::Button* buy = buySkin.get()) buy->interactable = false;
  }

  Haptics::Vibrate(Haptics::SKIN_WON_MS);
  if (engine::GameObject* overlay = purchasing.get()) overlay->SetActive(false);
  RaiseBlocker(false);
}
