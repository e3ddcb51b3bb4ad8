#pragma once
// The time-trial result: time survived and boards cleared beside the bests, and the payout of
// 100 coins per board (2x / 3x for a video) before the home transition.
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class UIResultTime : public engine::Component {
 public:
  SJ_COMPONENT(UIResultTime);

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> nextStage;
  std::array<engine::Ref<engine::Button>, 2> watchAds;
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Text> timeSurvived;
  engine::Ref<engine::Text> bestTimeSurvived;
  engine::Ref<engine::Text> boardComplete;
  engine::Ref<engine::Text> bestBoardComplete;
  engine::Ref<engine::GameObject> ads2x;
  engine::Ref<engine::GameObject> ads3x;
  // The offer written again on every video button beyond the first ("x2" or "x3"), so no
  // button that pays the offer shows its icon alone.
  std::vector<engine::Ref<engine::Text>> offerCaptions;
  int temp = 0;
  int tempTotalCoin = 0;
  std::vector<engine::Ref<engine::RectTransform>> getCoin;
  engine::Ref<engine::GameObject> coinObj;
  bool tripleAds = false;

  void EnableUIResult();
  void WatchAds();
  void NextStage();
  void RaycastTarget();
  void GetMoneyAnimation();

  // "1m 5s" for 65.4 s.
  static std::string MinutesSeconds(float seconds);

 protected:
  void Start() override;

 private:
  void Reward();
  // One second after a collect: "Close" and the home transition.
  void CloseAfterPayout();

  bool collecting_ = false;  // a payout has started since the screen was filled
};
