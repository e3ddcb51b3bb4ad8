#pragma once
// The lose screen of the limited-move mode: 50 consolation coins, the instrument progress, and
// Retry or Home after the coin shower.
#include <array>
#include <memory>
#include <string>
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

class UILose : public engine::Component {
 public:
  SJ_COMPONENT(UILose);

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> retry;
  engine::Ref<engine::Button> home;
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Text> percent;
  int temp = 0;
  int tempTotalCoin = 0;
  std::vector<engine::Ref<engine::RectTransform>> getCoin;
  engine::Ref<engine::GameObject> coinObj;
  std::array<engine::Ref<engine::Image>, 2> instrumentImg;
  std::vector<std::shared_ptr<engine::Sprite>> instrumentBG;
  std::vector<std::shared_ptr<engine::Sprite>> instrumentFill;

  void EnableUIResult();
  void Retry();
  void Home();
  void GetNewInstrument();
  engine::StagedRoutine Percentage();
  void NextInstrument();
  void RaycastTarget();
  void GetMoneyAnimation();

 protected:
  void Start() override;

 private:
  // Shows the instrument's pictures, or hides the display when the tables lack the index.
  bool ShowInstrument(int index);
  // The payout of Retry and Home, then after a second the restart or the way home.
  void Collect(std::string buttonName, bool retryLevel);
  // Ends the percent count, routine and tween alike.
  void StopPercentage();

  bool collecting_ = false;  // a payout has started since the screen was filled
  engine::RoutineHandle percentage_;
};
