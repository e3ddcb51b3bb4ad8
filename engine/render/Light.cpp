/*
 * Registers Light's fields by name and gets its direction by rotating local +z and normalizing the
 * result.
 */
#include "engine/render/Light.h"

namespace engine {

SJ_REGISTER_COMPONENT(Light, "Light") {
  fields.Add("color", &Light::color).Add("intensity", &Light::intensity).Add("shadows", &Light::shadows);
}

Vec3 Light::direction() const { return glm::normalize(transform().rotation() * Vec3(0, 0, 1)); }

}  // namespace engine
