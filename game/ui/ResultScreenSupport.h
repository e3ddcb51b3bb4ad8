#pragma once
// What the result, lose and reward screens share beyond ScreenKit: the input blocker, null-safe
// widget lookups, the instrument sprites with their range check, the linear real-time fill and
// the percent count that keeps step with it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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

// Writes the offer, "x3" when `tripleAds` else "x2", into every caption.
void ShowOfferCaptions(const std::vector<engine::Ref<engine::Text>>& captions, bool tripleAds);

// "<n>%".
std::string PercentText(int percent);

// Shows or hides the instrument display and its percent label together, whether or not the
// template has the label inside the display; a label hidden is emptied, so no text of an
// earlier opening can come back with it.
void ShowProgressDisplay(engine::GameObject* display, engine::Text* percent, bool shown);

// Counts `label` up from base + 1 to base + 20 percent over `seconds` of real time: it reads
// base + 1 at once, then the whole percent a bar filling linearly from base to base + 20 would
// show, and base + 20 when that bar is full. The count is a tween of its own, targeted on the
// label and made beside the bar's fill, so it is stepped in the same frames and ends in the
// frame the bar fills.
engine::TweenHandle CountPercent(engine::Text* label, int base, float seconds);
// Stops a count running on `label`; its text stays as it was.
void StopCount(engine::Text* label);

}  // namespace result_screen
