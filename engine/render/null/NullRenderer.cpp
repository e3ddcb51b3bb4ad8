#include "engine/render/null/NullRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace engine {

void NullRenderer::Render(Scene& scene, Camera& camera) {
  ++frames_;
  // Emptied rather than replaced, so the lists keep their room from frame to frame.
  last_.meshes.clear();
  last_.particleSystems.clear();
  last_.triangles = 0;
  last_.particles = 0;
  if (!camera.isActiveAndEnabled()) return;
  // FindObjectsOfType walks active objects only; each renderer must be enabled as well.
  for (const MeshRenderer* renderer : scene.FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->isActiveAndEnabled() || !camera.SeesLayer(renderer->gameObject().layer())) continue;
    const Mesh* mesh = renderer->mesh();
    if (!mesh || mesh->empty()) continue;
    last_.meshes.push_back(renderer);
    last_.triangles += mesh->triangleCount();
  }
  for (const ParticleSystem* system : scene.FindObjectsOfType<ParticleSystem>()) {
    if (!system->isActiveAndEnabled() || !camera.SeesLayer(system->gameObject().layer())) continue;
    if (system->particleCount() == 0) continue;
    last_.particleSystems.push_back(system);
    last_.particles += system->particleCount();
  }
}

}  // namespace engine
