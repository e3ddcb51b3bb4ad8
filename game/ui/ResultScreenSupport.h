#pragma once
// What the result, lose and reward screens share beyond ScreenKit: the input blocker, null-safe
// widget lookups, the instrument sprites with their range check and the linear real-time fill.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace result_screen {

void RaiseBlocker(bool up);

void SetInteractable(engine::Button* button, bool interactable);
engine::GameObject* ObjectOf(const engine::Component* component);
engine::GameObject* ParentObjectOf(const engine::Component* component);

// The sprite at `index`, or null with a warning naming the screen, the table and the index.
std::shared_ptr<engine::Sprite> SpriteAt(const std::vector<std::shared_ptr<engine::Sprite>>& table, int index,
                                         std::string_view screen, std::string_view tableName);

// Stops the fill animations of `image` (its tweens are targeted on it).
void StopFill(engine::Image* image);
// Animates the fill amount to `to` over `seconds` of real time, linear, targeted on the image.
void AnimateFill(engine::Image* image, float to, float seconds, std::function<void()> done = {});

// "<n>%".
std::string PercentText(int percent);

}  // namespace result_screen
