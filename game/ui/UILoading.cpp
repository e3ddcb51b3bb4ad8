/*
 * Animates the caption and the progress bar while UIManager loads the game, then closes the
 * screen. Start launches the caption routine, which restarts itself after each pass. UIManager
 * reports progress as increments through AddLoadingBar and starts _FadeAnimation when loading is
 * done.
 */
#include "game/ui/UILoading.h"

#include "engine/routine/Waits.h"
#include "engine/tween/Tweener.h"

namespace {

constexpr double kCaptionStepSeconds = 0.75;
constexpr float kBarSeconds = 0.3f;
constexpr double kCloseSeconds = 0.67;
constexpr const char* kCaptions[] = {"LOADING", "LOADING.", "LOADING..", "LOADING..."};

}  // namespace

SJ_REGISTER_COMPONENT(UILoading, "UILoading") {
  fields.Add("anim", &UILoading::anim)
      .Add("loading", &UILoading::loading)
      .Add("loadingBar", &UILoading::loadingBar)
      .Add("currValue", &UILoading::currValue);
  fields.Operation("FadeAnimation", &UILoading::FadeAnimation);
}

void UILoading::Start() {
  if (auto* own = gameObject().GetComponent<engine::Animator>()) anim = own;
  StartRoutine(LoadingText());
  if (loadingBar) loadingBar->SetValue(0);
}

engine::StagedRoutine UILoading::LoadingText() {
  for (const char* caption : kCaptions) {
    // Four captions at 0.75 s each make one pass last 3 s.
    if (loading) loading->SetText(caption);
    co_await engine::WaitForSeconds{kCaptionStepSeconds};
  }
  // The caption keeps cycling while the screen is up; once it is hidden for good it rests.
  if (gameObject().activeInHierarchy()) StartRoutine(LoadingText());
}

void UILoading::AddLoadingBar(float value) {
  currValue += value;
  // The goal runs one step ahead of the reported progress, so the bar keeps moving while the next
  // piece loads: a first call with 0.1 gives a `currValue` of 0.1 and a goal of 0.2.
  barGoal_ = currValue + value;
  engine::Slider* bar = loadingBar.get();
  if (!bar) return;
  // The newest step decides where the bar heads; an older step still under way gives way.
  engine::Tweener& tweener = engine::Tweener::Main();
  // Works because each tween is given the bar as its target below. Without it, two tweens would
  // write different values to the same slider.
  tweener.Kill(bar);
  // The tween runs on after this call returns, so both callbacks test the slider before they touch
  // it.
  engine::Ref<engine::Slider> held(bar);
  tweener
      .To([held] { return held ? held->value() : 0.0f; },
          [held](float v) {
            if (held) held->SetValue(v);
          },
          barGoal_, kBarSeconds)
      .SetTarget(bar);
}

void UILoading::FadeAnimation() { StartRoutine(_FadeAnimation()); }

engine::StagedRoutine UILoading::_FadeAnimation() {
  if (anim) anim->Play("Close");
  co_await engine::WaitForSeconds{kCloseSeconds};
  // Comes after the wait because hiding the object earlier would cut Close short.
  gameObject().SetActive(false);
}
