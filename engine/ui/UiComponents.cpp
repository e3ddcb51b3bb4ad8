/*
 * Registers every component class of the UI module through one call, each by its own RegisterType;
 * a component added to the module needs a line in this list too.
 */
#include "engine/ui/UiComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void RegisterUiComponents() {
  Canvas::RegisterType();
  RectTransform::RegisterType();
  CanvasGroup::RegisterType();
  Image::RegisterType();
  Text::RegisterType();
  Button::RegisterType();
  ToggleGroup::RegisterType();
  Toggle::RegisterType();
  Slider::RegisterType();
}

}  // namespace engine
