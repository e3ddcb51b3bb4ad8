#include "game/ui/ResultScreenSupport.h"

#include <utility>

#include "engine/tween/Tweener.h"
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
  if (index < 0 || index >= static_cast<int>(table.size())) {
    MDL::LogWarning(std::string(screen) + ": " + std::string(tableName) + " has no sprite at index " +
                    std::to_string(index) + " (it holds " + std::to_string(table.size()) + ")");
    return nullptr;
  }
  return table[index];
}

void StopFill(engine::Image* image) {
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
  if (done) tween.OnComplete(std::move(done));
}

std::string PercentText(int percent) { return std::to_string(percent) + "%"; }

}  // namespace result_screen
