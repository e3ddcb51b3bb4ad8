#pragma once
// A pressable widget: onClick runs on each click (see Selectable).
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
 public:
  SJ_COMPONENT(Button);

  UiEvent<> onClick;

 protected:
  void OnClicked() override { onClick.Invoke(); }
};

}  // namespace engine
