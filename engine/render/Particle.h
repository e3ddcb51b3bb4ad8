#pragma once
#include "engine/base/Math.h"

namespace engine {

// One live particle of a ParticleSystem, in world space. `size` and `color` are this frame's,
// already taken from the system's over-life curves.
struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color;
};

}  // namespace engine
