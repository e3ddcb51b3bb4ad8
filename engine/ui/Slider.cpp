/*
 * Keeps one number inside a range, moves it by pointer or by call, and mirrors it in the fill
 * image. A press or drag goes through FollowPointer to a 0..1 share, SetNormalizedValue maps the
 * share onto the range, and Set stores, shows and announces the result. Reads pass through
 * Constrain too, so a range changed after the value was stored still holds.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

SJ_REGISTER_COMPONENT(Slider, "Slider") {
  fields.Add("interactable", &Slider::interactable)
      .Add("minValue", &Slider::minValue)
      .Add("maxValue", &Slider::maxValue)
      .Add("wholeNumbers", &Slider::wholeNumbers)
      .Add("direction", &Slider::direction)
      .Add("value", &Slider::value_)
      .Add("fillImage", &Slider::fillImage);
}

void Slider::Awake() { ShowValue(); }

void Slider::ShowValue() {
  if (Image* fill = fillImage.get()) fill->SetFillAmount(normalizedValue());
}

float Slider::Constrain(float value) const {
  // A range given upside down still clamps between its two ends.
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  // NaN would slip through std::clamp, whose comparisons are all false for it.
  if (std::isnan(value)) value = low;
  value = std::clamp(value, low, high);
  if (wholeNumbers) {
    // A range with no whole number inside keeps its nearest end.
    const float lowWhole = std::ceil(low);
    const float highWhole = std::floor(high);
    // In 0.2..3.7 the whole ends are 1 and 3, so 3.7 rounds to 4 and comes back to 3. The test
    // comes first because std::clamp needs its ends in order.
    value = lowWhole <= highWhole ? std::clamp(std::round(value), lowWhole, highWhole) : value;
  }
  return value;
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
  const float before = this->value();
  value_ = Constrain(value);
  ShowValue();
  // Runs last, so a listener reading value() or the fill sees the new state.
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Works for an upside-down range too: from 10 to 0, the value 8 gives -2 / -10 = 0.2.
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  // The base call must come first: it decides isPressed() from IsInteractable().
  if (isPressed()) FollowPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (isPressed() && IsInteractable()) FollowPointer(event.position);
}

void Slider::FollowPointer(Vec2 screen) {
  const Rect rect = RectTransform::ScreenRectOf(gameObject());
  float along = 0;
  switch (direction) {
    case SliderDirection::LeftToRight: along = rect.width > 0 ? (screen.x - rect.x) / rect.width : 0; break;
    case SliderDirection::RightToLeft: along = rect.width > 0 ? (rect.x + rect.width - screen.x) / rect.width : 0; break;
    // Screen y grows downwards, so this measures from the lower edge: y 100, height 200 and a
    // pointer at 250 give 0.25.
    case SliderDirection::BottomToTop: along = rect.height > 0 ? (rect.y + rect.height - screen.y) / rect.height : 0; break;
    case SliderDirection::TopToBottom: along = rect.height > 0 ? (screen.y - rect.y) / rect.height : 0; break;
  }
  SetNormalizedValue(along);
}

}  // namespace engine
