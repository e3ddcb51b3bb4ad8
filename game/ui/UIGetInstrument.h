#pragma once
// The instrument reward pop-up over the level result, every fifth level.
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class UIGetInstrument : public engine::Component {
 public:
  SJ_COMPONENT(UIGetInstrument);

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> collect;
  engine::Ref<engine::Image> instrumentImg;
  std::vector<std::shared_ptr<engine::Sprite>> instrumentFill;

  void EnableGetInstrument();
  void Collect();
  // Called by the closing animation.
  void CloseInstrument();
  void NextInstrument();

 protected:
  void Start() override;
};
