#pragma once
// The shop screen: the balance, a back button and three overlapping skin panels brought to
// the front by their tabs.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIShop : public engine::Component {
 public:
  SJ_COMPONENT(UIShop);

  // Declared for the editor; nothing reads it.
  struct SkinDetail {
    std::string name;
    std::vector<int> price;
    std::vector<engine::Ref<engine::Text>> equipText;
    std::vector<engine::Ref<engine::Button>> buySkin;
    std::vector<engine::Ref<engine::Button>> equipSkin;
  };

 private:
  engine::Ref<engine::Animator> anim;

 public:
  engine::Ref<engine::Button> backHome;
  engine::Ref<engine::Text> money;
  engine::Ref<engine::Button> pattern;
  engine::Ref<engine::Button> wire;
  engine::Ref<engine::Button> board;
  std::vector<engine::Ref<engine::Image>> tabImg;
  std::vector<std::shared_ptr<engine::Sprite>> tabSpr;  // [0] board, [1] wire, [2] pattern active
  // The word of the active tab where its hidden button was, in the same order as tabSpr: only
  // the active one is shown, so every tab reads as a word whichever is active.
  std::vector<engine::Ref<engine::GameObject>> tabCaptions;

  void Init();
  void EnableUIShop();
  void Home();
  void Pattern();
  void Wire();
  void Board();

  engine::Animator* Anim() const { return anim.get(); }

 private:
  // Every tabImg shows tabSpr[index], and tabCaptions[index] alone is shown.
  void ShowTabSprite(int index);
  // The tab's panel (its parent) moves in front of its siblings 0.4 s of real time later.
  void BringToFrontLater(const engine::Ref<engine::Button>& tab);
};
