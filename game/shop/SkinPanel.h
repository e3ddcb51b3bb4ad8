#pragma once
// What the three skin panels of the shop share: tiles of owned skins to select, a buy button
// that wins a random locked skin after an animated selection, at a price that grows with every
// skin of the kind bought, and a rewarded video for 2500 coins. The kinds differ only in the
// values of the Kind record (PatternSkin, WireSkin, BoardSkin).
//
// Saved data whose counts disagree with the owned tiles (a fixed final pick past the end of
// the locked list) picks a random locked tile instead.
#include <cstdint>
#include <memory>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

class SkinButton;

class SkinPanel : public engine::Component {
 public:
  // The values by which the kinds differ.
  struct Kind {
    int skinType;             // row of the skin arrays: 0 pattern, 1 wire, 2 board
    int skinTotal;            // skins that can be bought
    int priceStep;            // price(n) = priceStep * n + priceBase
    int priceBase;
    std::string_view buyName;  // "button_name" of the buy press
    std::vector<int> finalPick;  // locked-list index of the final pick by n; empty: random
    bool enablesBuyOnUpdate;     // UpdatePrice makes buySkin pressable first
  };

  int skinTotal = 0;
  engine::Ref<engine::Animator> anim;
  int skinType = 0;
  engine::Ref<engine::Button> buySkin;
  engine::Ref<engine::Button> watchAds;
  engine::Ref<engine::GameObject> soldOut;
  engine::Ref<engine::GameObject> purchasing;
  engine::Ref<engine::GameObject> disable;
  engine::Ref<engine::GameObject> notif;
  engine::Ref<engine::ToggleGroup> toggleGroup;
  engine::Ref<engine::Text> money;
  engine::Ref<engine::Text> price;
  std::shared_ptr<engine::Sprite> selectedLockedSkin;
  std::vector<engine::Ref<engine::Image>> lockedSkin;
  std::vector<engine::Ref<SkinButton>> lockedSkinButton;
  std::vector<engine::Ref<engine::GameObject>> skin;
  std::vector<engine::Ref<SkinButton>> skinButton;
  std::vector<engine::Ref<engine::Toggle>> skinBtn;
  std::vector<engine::Ref<engine::Image>> skinImg;
  bool changeSkin = true;
  bool ads = false;
  std::vector<std::shared_ptr<engine::Sprite>> skinSpr;  // [1] selected, [2] normal
  std::vector<engine::Ref<engine::Animator>> skinAnim;
  int tempID = 0;
  int temp = 0;
  int tempTotalCoin = 0;
  std::vector<engine::Ref<engine::RectTransform>> getCoin;
  engine::Ref<engine::GameObject> coinObj;
  int tempRnd = -1;

  virtual const Kind& kind() const = 0;
  // price(n) for n = totalSkin[skinType].
  int Price() const;
  int Bought() const;  // n

  engine::StagedRoutine Init();
  void UpdatePrice();
  void SetActiveParticle();
  virtual void ChangeSkin(bool act, int skinID);
  void WatchAds();
  void GetMoneyAnimation();
  void BuySkin();
  engine::StagedRoutine _BuySkin(int rand);
  // The board method of this kind: ChangeSkinPlug, ChangeSkinRope or ChangePad.
  virtual void ApplyToBoard(int value) const = 0;

 protected:
  // Registers the fields common to the three kinds (each kind's registration calls it).
  template <class T>
  static void DescribeCommonFields(engine::FieldList<T>& fields);

 private:
  // The row of the skin arrays: skinType when it names one, else this kind's own row.
  int Row() const;
  // skinSpr[index], or none (with a warning naming the panel) when the table is too short.
  std::shared_ptr<engine::Sprite> Frame(int index) const;
  // The frame image of tile `tile` gets skinSpr[frameIndex]; a tile past the table is skipped.
  void SetTileFrame(int tile, int frameIndex);
  engine::Toggle* TileToggle(int tile) const;
  void RaiseBlocker(bool up) const;
  // The final step of a purchase: the highlighted locked tile becomes owned and selected.
  void Award();
  // Index into the locked list for this selection step.
  int PickLockedIndex(int stepsLeft) const;

  int lastHighlighted_ = 0;
  bool purchaseRunning_ = false;
  // The tile toggles Init listens to, so a second Init does not listen twice.
  std::vector<std::pair<engine::Ref<engine::Toggle>, std::uint32_t>> tileListeners_;
};
