#pragma once
// The settings a body would be simulated with. The game only moves its plugs by hand and by
// tweens, so nothing integrates these yet; they are kept so templates authored with them load
// and round-trip unchanged.
#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

class RigidBody : public Component {
 public:
  SJ_COMPONENT(RigidBody);

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  std::array<bool, 3> freezePosition{false, false, false};  // x, y, z
  std::array<bool, 3> freezeRotation{false, false, false};  // about x, y, z
};

}  // namespace engine
