#pragma once
// The main menu: coins, the next level, the progress of the current group of five levels with
// the instrument it unlocks, and the buttons to the three modes, the settings and the shop.
// The coin label follows the balance for as long as the menu is on screen: coins can still
// arrive after it opened (a shop video that pays once the player is back).
#include <array>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIMenu : public engine::Component {
 public:
  SJ_COMPONENT(UIMenu);

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> setting;
  engine::Ref<engine::Button> play;
  engine::Ref<engine::Button> limitedMove;  // may be absent
  engine::Ref<engine::Button> shop;
  engine::Ref<engine::Button> timeTrial;
  engine::Ref<engine::Text> coin;
  engine::Ref<engine::Text> level;
  engine::Ref<engine::GameObject> shopNotif;
  std::array<engine::Ref<engine::Image>, 6> progressionBar;
  engine::Ref<engine::Image> instrumentImg;
  std::array<std::shared_ptr<engine::Sprite>, 2> progressionBarSpr;
  std::vector<std::shared_ptr<engine::Sprite>> instrumentSpr;
  std::array<engine::Ref<engine::GameObject>, 6> currentStageBar;

  void EnableUIMenu();
  void Play();
  void TimeTrials();
  void LimitedMove();
  void Setting();
  void Shop();

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowMoney(int money);

  int shownMoney_ = 0;  // the balance the coin label shows
};
