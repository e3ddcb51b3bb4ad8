#pragma once
// A vibration for authored content: animation events and buttons call "Vib" with a length in
// milliseconds. Silent while haptics are disabled.
#include <cstdint>

#include "engine/scene/FieldRegistry.h"

class VibrateController : public engine::Component {
 public:
  SJ_COMPONENT(VibrateController);

  void Vib(int ms);
  void DoVibrate(std::int64_t ms);
};
