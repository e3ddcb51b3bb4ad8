/*
 * Registers Image's fields and guards the two that may hold unusable values, the fill amount and
 * the frame index.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

SJ_REGISTER_COMPONENT(Image, "Image") {
  // fillAmount_ is registered directly, so a loaded value bypasses SetFillAmount and the getter
  // has to check again.
  fields.Add("color", &Image::color)
      .Add("raycastTarget", &Image::raycastTarget)
      .Add("sprite", &Image::sprite)
      .Add("sheet", &Image::sheet)
      .Add("frame", &Image::frame)
      .Add("type", &Image::type)
      .Add("fillMethod", &Image::fillMethod)
      .Add("fillAmount", &Image::fillAmount_);
}

float Image::fillAmount() const {
  // NaN needs its own test because std::clamp would return it unchanged.
  if (std::isnan(fillAmount_)) return 0.0f;
  return std::clamp(fillAmount_, 0.0f, 1.0f);
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

const SpriteFrame* Image::sheetFrame() const {
  if (!sheet || frame < 0 || frame >= sheet->frameCount()) return nullptr;
  return &sheet->frames()[static_cast<std::size_t>(frame)];
}

}  // namespace engine
