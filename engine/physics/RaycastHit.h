#pragma once
#include "engine/base/Math.h"

namespace engine {

class Collider;
class GameObject;

// What a picking ray struck first.
struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  Vec3 point{0, 0, 0};
  float distance = 0.0f;
};

}  // namespace engine
