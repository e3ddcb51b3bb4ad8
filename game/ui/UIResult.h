#pragma once
// The level result: the balance and the level's coins, the 2x / 3x video offer, the progress to
// the next instrument, and the coin shower before the level transition.
#include <array>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class UIResult : public engine::Component {
 public:
  SJ_COMPONENT(UIResult);

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> nextStage;
  std::array<engine::Ref<engine::Button>, 2> watchAds;
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Text> percent;
  engine::Ref<engine::GameObject> ads2x;
  engine::Ref<engine::GameObject> ads3x;
  // The offer written again on every video button beyond the first ("x2" or "x3"), so no
  // button that pays the offer shows its icon alone.
  std::vector<engine::Ref<engine::Text>> offerCaptions;
  int temp = 0;
  int tempTotalCoin = 0;
  std::vector<engine::Ref<engine::RectTransform>> getCoin;
  engine::Ref<engine::GameObject> coinObj;
  std::array<engine::Ref<engine::Image>, 2> instrumentImg;
  std::vector<std::shared_ptr<engine::Sprite>> instrumentBG;
  std::vector<std::shared_ptr<engine::Sprite>> instrumentFill;
  bool tripleAds = false;
  engine::Ref<engine::Image> fill;

  void EnableUIResult();
  void WatchAds();
  void NextStage();
  void GetNewInstrument();
  engine::StagedRoutine Percentage();
  void NextInstrument();
  void RaycastTarget();
  void GetMoneyAnimation();

 protected:
  void Start() override;

 private:
  void Reward();
  // Shows the instrument's pictures, or hides the display when the tables lack the index.
  bool ShowInstrument(int index);
  // One second after a collect: "Close" and the level transition.
  void CloseAfterPayout();
  // Ends the percent count, routine and tween alike.
  void StopPercentage();

  bool collecting_ = false;  // a payout has started since the screen was filled
  engine::RoutineHandle percentage_;
};
