#pragma once
// The first screen: an animated caption and a progress bar the start-up loading advances.
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class UILoading : public engine::Component {
 public:
  SJ_COMPONENT(UILoading);

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Text> loading;
  engine::Ref<engine::Slider> loadingBar;
  float currValue = 0;

  engine::StagedRoutine LoadingText();
  void AddLoadingBar(float value);
  void FadeAnimation();
  engine::StagedRoutine _FadeAnimation();

  // Where the bar is heading: one step beyond the progress reported so far.
  float BarGoal() const { return barGoal_; }

 protected:
  void Start() override;

 private:
  float barGoal_ = 0;
};
