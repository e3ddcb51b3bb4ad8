#pragma once
// A value between minValue and maxValue (volume, a preview position). Pressing or dragging on
// it sets the value from where the pointer is along its rect, in `direction`. Every value is
// clamped to the range (and rounded with wholeNumbers); onValueChanged runs only on a change.
// The value shows through `fillImage`, when set: a Filled image kept at the value's share of
// the range (normalizedValue) from the moment the slider wakes, so a bar never shows full
// while its value is low. The image's own fillMethod decides the way it grows.
#include "engine/scene/EnumNames.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
SJ_ENUM_NAMES(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Selectable {
 public:
  SJ_COMPONENT(Slider);

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  UiEvent<float> onValueChanged;
  Ref<Image> fillImage;

  float value() const { return Constrain(value_); }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as 0..1 of the range (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 protected:
  void Awake() override;

 private:
  float Constrain(float value) const;
  void Set(float value, bool notify);
  void FollowPointer(Vec2 screen);
  void ShowValue();

  float value_ = 0;
};

}  // namespace engine
