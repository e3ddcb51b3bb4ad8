/*
 * Runs a shop page of skin tiles: sets them up, marks the chosen one and keeps the price widgets
 * current. A subclass supplies its constants through kind() and its visible effect through
 * ApplyToBoard, while ownership, counts and the choice live in the game manager's arrays under
 * Row(). Init fills the tile lists and skinTotal that the other methods read, and is spread over
 * physics steps. After that the toggles drive ChangeSkin, and UpdatePrice refreshes the buy, video
 * and sold-out widgets.
 */
#include "game/shop/SkinPanel.h"

#include <string>

#include "engine/routine/Waits.h"
#include "game/core/GameManager.h"
#include "game/core/SkinArrays.h"
#include "game/effects/Haptics.h"
#include "game/services/AdsManager.h"
#include "game/shop/ShopSupport.h"
#include "game/shop/SkinButton.h"
#include "game/ui/UIManager.h"
#include "game/util/MDL.h"
#include "game/util/PreLoader.h"

using shop_support::SELECTED_FRAME;
using shop_support::NORMAL_FRAME;

// ---- prices and rows ----

int SkinPanel::Row() const {
  // The panel's own skinType wins when it names a row; otherwise the subclass's row keeps the
  // array lookups in range.
  if (skinType >= 0 && skinType < SkinArrays::CATEGORIES) return skinType;
  return kind().skinType;
}

int SkinPanel::Bought() const {
  const GameManager* game = GameManager::Instance();
  // totalSkin is a count kept apart from the skinBought flags; the price and the sold-out state
  // both follow this count.
  return game ? game->totalSkin[Row()] : 0;
}

// Rises by one step per skin bought: the first costs priceBase, and the third, with two bought,
// costs priceBase + 2 * priceStep.
int SkinPanel::Price() const { return kind().priceStep * Bought() + kind().priceBase; }

std::shared_ptr<engine::Sprite> SkinPanel::Frame(int index) const {
  if (index >= 0 && index < static_cast<int>(skinSpr.size())) return skinSpr[index];
  MDL::LogWarning(gameObject().name() + ": skinSpr has no element " + std::to_string(index));
  return nullptr;
}

void SkinPanel::SetTileFrame(int tile, int frameIndex) {
  if (tile < 0 || tile >= static_cast<int>(skinImg.size())) {
    MDL::LogWarning(gameObject().name() + ": no tile " + std::to_string(tile) + " to frame");
    return;
  }
  // A frame missing from skinSpr comes back as null and leaves the tile without a sprite.
  if (engine::Image* image = skinImg[tile].get()) image->sprite = Frame(frameIndex);
}

// Null covers a bad index, a tile without a SkinButton and a button without a toggle, so callers
// need only one check.
engine::Toggle* SkinPanel::TileToggle(int tile) const {
  if (tile < 0 || tile >= static_cast<int>(skinButton.size())) return nullptr;
  const SkinButton* button = skinButton[tile].get();
  return button ? button->selectedSkinToggle.get() : nullptr;
}

void SkinPanel::RaiseBlocker(bool up) const {
  if (UIManager* ui = UIManager::Instance()) ui->RaycastTarget(up);
}

// ---- set-up ----

engine::StagedRoutine SkinPanel::Init() {
  const Kind& table = kind();
  if (skinType < 0 || skinType >= SkinArrays::CATEGORIES) {
    MDL::LogWarning(gameObject().name() + ": skinType " + std::to_string(skinType) + " names no skin row; using " +
                    std::to_string(table.skinType));
  }
  skinTotal = table.skinTotal;
  anim = gameObject().GetComponent<engine::Animator>();
  if (engine::Button* buy = buySkin.get()) buy->onClick.AddListener([this] { BuySkin(); });
  if (engine::Button* video = watchAds.get()) video->onClick.AddListener([this] { WatchAds(); });

  const int tiles = static_cast<int>(skin.size());
  // Sized up front to match skin, so a missing tile leaves a null slot and the later tiles keep
  // their numbers.
  skinButton.assign(tiles, nullptr);
  skinBtn.assign(tiles, nullptr);
  skinImg.assign(tiles, nullptr);
  lockedSkin.clear();
  lockedSkinButton.clear();
  // Listeners left from an earlier run would call ChangeSkin a second time for each switch.
  for (auto& [toggle, id] : tileListeners_) {
    if (toggle) toggle->onValueChanged.RemoveListener(id);
  }
  tileListeners_.clear();

  for (int i = 0; i < tiles; ++i) {
    engine::GameObject* tile = skin[i].get();
    if (!tile) {
      MDL::LogWarning(gameObject().name() + ": skin tile " + std::to_string(i) + " is missing");
      continue;
    }
    skinImg[i] = PreLoader::Get<engine::Image>(tile);
    skinBtn[i] = PreLoader::Get<engine::Toggle>(tile);
    skinButton[i] = PreLoader::Get<SkinButton>(tile);
    SkinButton* button = skinButton[i].get();
    // The position in the list becomes the skin number, replacing whatever the field held.
    if (button) button->skinID = i;
    // Suspends once for each tile present, so five tiles need five physics steps, and code running
    // in between sees a partly built panel.
    co_await engine::WaitForPhysicsStep{};
    SetTileFrame(i, NORMAL_FRAME);
    if (!button) {
      MDL::LogWarning(gameObject().name() + ": skin tile " + std::to_string(i) + " has no SkinButton");
      continue;
    }
    engine::Toggle* toggle = button->selectedSkinToggle.get();
    if (shop_support::Owned(Row(), i)) {
      if (toggle) toggle->interactable = true;
      if (engine::GameObject* lock = button->locked.get()) lock->SetActive(false);
    } else {
      engine::Image* highlight = nullptr;
      // The highlight is looked up on the second child, so a tile with fewer than two children has
      // none.
      if (tile->transform().childCount() > 1) {
        highlight = PreLoader::Get<engine::Image>(&tile->transform().GetChild(1)->gameObject());
      }
      if (!highlight) MDL::LogWarning(gameObject().name() + ": skin tile " + std::to_string(i) + " has no highlight");
      // Added even when null, so that lockedSkin and lockedSkinButton keep matching indexes.
      lockedSkin.emplace_back(highlight);
      lockedSkinButton.emplace_back(button);
      if (toggle) toggle->interactable = false;
    }
    if (toggle) {
      // Off and out of any group first: while the shop is hidden the group cannot switch a
      // toggle off, and the saved choice below must end up the only tile selected.
      toggle->SetGroup(nullptr);
      toggle->SetIsOnWithoutNotify(false);
      toggle->SetGroup(toggleGroup.get());
    }
  }

  for (int k = 0; k < tiles; ++k) {
    engine::Toggle* toggle = TileToggle(k);
    if (!toggle) continue;
    // Attached only after all tiles are reset, so the switching done in the loop above cannot
    // reach ChangeSkin and overwrite the saved choice.
    const auto id = toggle->onValueChanged.AddListener([this, k](bool on) { ChangeSkin(on, k); });
    tileListeners_.emplace_back(toggle, id);
  }

  const GameManager* game = GameManager::Instance();
  // Without a game manager, tile 0 counts as the chosen one.
  const int used = game ? game->skinUsed[Row()] : 0;
  if (engine::Toggle* chosen = TileToggle(used)) {
    chosen->SetIsOn(true);
    // Set directly too, so the mark does not depend on the toggle sending a notification.
    SetTileFrame(used, SELECTED_FRAME);
  } else {
    MDL::LogWarning(gameObject().name() + ": the selected skin " + std::to_string(used) + " has no tile");
  }
  if (engine::Text* label = price.get()) label->SetText(std::to_string(Price()));

  if (Bought() >= skinTotal) {
    if (engine::GameObject* marker = soldOut.get()) marker->SetActive(true);
    if (engine::Button* buy = buySkin.get()) buy->interactable = false;
  }
}

// ---- selection ----

void SkinPanel::ChangeSkin(bool act, int skinID) {
  // Moving from tile 0 to tile 3 in a group gives an off call for 0 and an on call for 3. The off
  // call only unmarks its tile, so skinUsed ends up as 3 in either order.
  if (!act) {
    SetTileFrame(skinID, NORMAL_FRAME);
    return;
  }
  SetTileFrame(skinID, SELECTED_FRAME);
  GameManager* game = GameManager::Instance();
  if (!game) return;
  game->skinUsed[Row()] = skinID;
  // Only a choice the player makes in the open shop sounds and reaches the board; the
  // selection restored at start-up only marks the tile.
  if (!gameObject().activeInHierarchy()) return;
  shop_support::Play(SFX::ACCEPT);
  Haptics::Vibrate(Haptics::TAP_MS);
  ApplyToBoard(game->skinUsed[Row()]);
  // Reached only with the panel active; a restored selection returned above without a save.
  game->SaveSkinUsed();
}

// ---- the price display ----

void SkinPanel::UpdatePrice() {
  const int cost = Price();
  if (engine::Text* label = price.get()) label->SetText(std::to_string(cost));
  if (kind().enablesBuyOnUpdate) {
    if (engine::Button* buy = buySkin.get()) buy->interactable = true;
  }

  // The widgets are first set as if the skin could be bought, and the check below takes that back.
  // A panel that has become affordable thus recovers without a branch of its own.
  if (engine::GameObject* blocked = disable.get()) blocked->SetActive(false);
  if (engine::GameObject* badge = notif.get()) badge->SetActive(true);
  if (engine::Button* video = watchAds.get()) {
    const AdsManager* adsManager = AdsManager::Instance();
    // Readiness is sampled at this moment; a video that becomes available later does not enable
    // the button until the next call.
    video->interactable = adsManager && adsManager->IsRewardedVideoReady();
  }

  const bool soldOutNow = Bought() >= skinTotal;
  // The exact price is enough: at a cost of 5000, a balance of 5000 passes and 4999 does not. A
  // sold-out panel is blocked whatever the balance.
  if (shop_support::Money() < cost || soldOutNow) {
    if (engine::GameObject* badge = notif.get()) badge->SetActive(false);
    if (engine::GameObject* blocked = disable.get()) blocked->SetActive(true);
  } else if (UIManager* ui = UIManager::Instance()) {
    // This method raises the shared flag but does not lower it, so a panel that is too expensive
    // leaves a true set by another one in place.
    ui->canBuy = true;
  }
  if (soldOutNow) {
    if (engine::GameObject* marker = soldOut.get()) marker->SetActive(true);
  }
}

// Despite its name it only switches particles off, on all tiles; null slots left by missing tiles
// are skipped.
void SkinPanel::SetActiveParticle() {
  for (const engine::Ref<SkinButton>& button : skinButton) {
    if (!button) continue;
    if (engine::GameObject* effect = button->particle.get()) effect->SetActive(false);
  }
}
