/*
 * Gives the screens widget helpers that accept null, and the linear tweens that drive a progress
 * bar and its percent label. Each tween is targeted on the widget it changes, which is how
 * StopFill and StopCount find it, and it checks a Ref at each step, so a widget destroyed midway
 * is skipped. CountPercent stops an earlier count by itself; AnimateFill leaves an earlier fill to
 * StopFill.
 */
#include "game/ui/ResultScreenSupport.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/tween/Tweener.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIManager.h"
#include "game/util/MDL.h"

namespace result_screen {

void RaiseBlocker(bool up) {
  if (UIManager* ui = UIManager::Instance()) ui->RaycastTarget(up);
}

void SetInteractable(engine::Button* button, bool interactable) {
  if (button) button->interactable = interactable;
}

engine::GameObject* ObjectOf(const engine::Component* component) {
  return component ? &component->gameObject() : nullptr;
}

engine::GameObject* ParentObjectOf(const engine::Component* component) {
  if (!component) return nullptr;
  engine::Transform* parent = component->transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

std::shared_ptr<engine::Sprite> SpriteAt(const std::vector<std::shared_ptr<engine::Sprite>>& table, int index,
                                         std::string_view screen, std::string_view tableName) {
  // A negative index can come from ordinary arithmetic: InstrumentProgress::OpeningIndex gives -1
  // for n = 1, and such an index ends here with a warning.
  if (index < 0 || index >= static_cast<int>(table.size())) {
    MDL::LogWarning(std::string(screen) + ": " + std::string(tableName) + " has no sprite at index " +
                    std::to_string(index) + " (it holds " + std::to_string(table.size()) + ")");
    return nullptr;
  }
  return table[index];
}

void StopFill(engine::Image* image) {
  // The kill goes by target, so it needs no handle from the AnimateFill call that started the
  // tween.
  if (image) engine::Tweener::Main().Kill(image);
}

void AnimateFill(engine::Image* image, float to, float seconds, std::function<void()> done) {
  if (!image) {
    // The display is missing, but what waits on the bar (the reward pop-up) still comes.
    if (done) done();
    return;
  }
  engine::Ref<engine::Image> target(image);
  engine::TweenHandle tween = engine::Tweener::Main()
                                  .To([target] { return target ? target->fillAmount() : 0.0f; },
                                      [target](float amount) {
                                        if (engine::Image* live = target.get()) live->SetFillAmount(amount);
                                      },
                                      to, seconds)
                                  .SetEase(engine::Ease::Linear)
                                  .SetUpdate(true)
                                  .SetTarget(image);
  // Calling an empty std::function throws, so the callback is attached only when there is one.
  if (done) tween.OnComplete(std::move(done));
}

void ShowOfferCaptions(const std::vector<engine::Ref<engine::Text>>& captions, bool tripleAds) {
  for (const engine::Ref<engine::Text>& caption : captions) {
    if (engine::Text* label = caption.get()) label->SetText(tripleAds ? "x3" : "x2");
  }
}

std::string PercentText(int percent) { return std::to_string(percent) + "%"; }

void ShowProgressDisplay(engine::GameObject* display, engine::Text* percent, bool shown) {
  ScreenKit::SetActive(display, shown);
  ScreenKit::SetActive(ObjectOf(percent), shown);
  if (!shown) ScreenKit::SetText(percent, "");
}

namespace {
constexpr int kCountSteps = 20;  // one percent a step: the bar moves by a fifth
}  // namespace

engine::TweenHandle CountPercent(engine::Text* label, int base, float seconds) {
  if (!label) return {};
  // This has to come before the new tween is made: the kill goes by label and would take the new
  // count as well, while leaving the old one running would have two counts writing the same text.
  StopCount(label);
  // Matches the lowest step the tween can write, so the text holds steady until the share reaches
  // 0.1 and step 2 begins.
  label->SetText(PercentText(base + 1));
  engine::Ref<engine::Text> target(label);
  // The tween carries the share of the way done, 0 to 1.
  auto done = std::make_shared<float>(0.0f);
  // The share lives behind a shared_ptr because getter and setter both outlive this call and must
  // see the same value.
  return engine::Tweener::Main()
      .To([done] { return *done; },
          [done, target, base](float share) {
            *done = share;
            // A hair over the exact share, so 0.05 read back as 0.04999 still counts its step.
            const int step = std::clamp(static_cast<int>(std::floor(share * kCountSteps + 1e-4f)), 1, kCountSteps);
            // With base 40, a share of 0.5 gives step 10 and the label reads 50%. The clamp keeps
            // share 0 from showing the bare base and a full share from passing base + 20.
            if (engine::Text* live = target.get()) live->SetText(PercentText(base + step));
          },
          1.0f, seconds)
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true)
      .SetTarget(label);
}

void StopCount(engine::Text* label) {
  if (label) engine::Tweener::Main().Kill(label);
}

}  // namespace result_screen
