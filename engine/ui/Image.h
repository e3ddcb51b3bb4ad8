#pragma once
// A picture in the UI: a whole sprite, or one frame of a sprite sheet, tinted by its colour.
// With no picture at all it is a plain coloured rect; a clear one over the whole screen is
// how an input blocker is made. A Filled image shows only `fillAmount` of itself (progress
// bars, timers), cut along `fillMethod`.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheet.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
SJ_ENUM_NAMES(ImageType, Simple, Filled)

// Horizontal fills from the left, Vertical from the bottom, Radial360 clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };
SJ_ENUM_NAMES(FillMethod, Horizontal, Vertical, Radial360)

class Image : public Graphic {
 public:
  SJ_COMPONENT(Image);
  Image() : Graphic(true) {}

  std::shared_ptr<Sprite> sprite;      // drawn whole, unless a sheet frame is set
  std::shared_ptr<SpriteSheet> sheet;  // with `frame`, wins over `sprite`
  int frame = 0;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  float fillAmount() const;
  void SetFillAmount(float amount);
  // The sheet frame to draw; null when no sheet is set or it has no such frame.
  const SpriteFrame* sheetFrame() const;
  bool hasPicture() const { return sheetFrame() != nullptr || sprite != nullptr; }

 private:
  float fillAmount_ = 1.0f;  // a template may hold any number; reads are clamped to 0..1
};

}  // namespace engine
