/*
 * Runs the registration of each render component type; a new component of this kind needs its
 * RegisterType call added here.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterRenderComponents() {
  Camera::RegisterType();
  Light::RegisterType();
  MeshRenderer::RegisterType();
  ParticleSystem::RegisterType();
}

}  // namespace engine
