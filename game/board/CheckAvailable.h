#pragma once
// A flag set whenever the component is enabled; nothing else reads it.
#include "engine/scene/FieldRegistry.h"

class CheckAvailable : public engine::Component {
 public:
  SJ_COMPONENT(CheckAvailable);
  bool isAvailable = false;

 protected:
  void OnEnable() override { isAvailable = true; }
};
