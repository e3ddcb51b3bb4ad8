#pragma once
// A directional light: it shines along its transform's local +z (the same forward as Camera),
// so only its rotation matters. The scene's sun, which the board's shadows come from.
#include "engine/base/Math.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

enum class LightShadows { None, Soft };
SJ_ENUM_NAMES(LightShadows, None, Soft)

class Light : public Component {
 public:
  SJ_COMPONENT(Light);

  Color color = Color::White();
  float intensity = 1;
  LightShadows shadows = LightShadows::Soft;

  // The unit direction the light travels in, in world space.
  Vec3 direction() const;
};

}  // namespace engine
