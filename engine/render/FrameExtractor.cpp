/*
 * Copies what drawing needs out of the live scene into one RenderFrame. Extract clears the frame,
 * then runs one helper per kind of data. The mesh and particle helpers append to the frame's lists
 * and filter by the main camera's layers, so they run only when there is such a camera, while the
 * light and the UI do not depend on it.
 */
#include "engine/render/FrameExtractor.h"

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

void ExtractCamera(const Camera& camera, const Display& display, CameraData& out) {
  // The height is raised to at least 1 so that a display of height 0 does not divide by zero: 1920
  // x 1080 gives about 1.78, 1920 x 0 gives 1920.
  const float aspect = static_cast<float>(display.width()) / static_cast<float>(std::max(1, display.height()));
  out.view = camera.viewMatrix();
  out.projection = camera.ProjectionMatrix(aspect);
  out.position = camera.transform().position();
  out.clearColor = camera.clearColor;
  out.backdropShade = camera.backdropShade;
  out.fieldOfView = camera.fieldOfView;
  out.nearClip = camera.nearClip;
  out.farClip = camera.farClip;
  out.cullingMask = camera.cullingMask;
}

void ExtractLight(const Scene& scene, LightData& out) {
  bool found = false;
  scene.ForEachObjectOfType<Light>([&](const Light* light) {
    // Returning ends this one callback, not the walk, so `found` keeps a later light from
    // overwriting the first.
    if (found || !light->enabled()) return;
    found = true;
    out.present = true;
    out.direction = light->direction();
    out.color = light->color;
    out.intensity = light->intensity;
    out.shadows = light->shadows == LightShadows::Soft ? ShadowMode::Soft : ShadowMode::None;
  });
}

void ExtractMeshes(const Scene& scene, const Camera& camera, std::vector<MeshDraw>& out) {
  scene.ForEachObjectOfType<MeshRenderer>([&](const MeshRenderer* renderer) {
    if (!renderer->enabled()) return;
    const GameObject& object = renderer->gameObject();
    if (!camera.SeesLayer(object.layer())) return;
    // Fetched before the id and revision are read, because mesh() may rebuild or refresh the mesh
    // and so move its revision on.
    const Mesh* mesh = renderer->mesh();
    if (!mesh || mesh->empty()) return;
    // Added after the checks, so a skipped renderer leaves no blank draw. The entry points at the
    // mesh and the object, which must outlive its use.
    MeshDraw& draw = out.emplace_back();
    draw.world = renderer->transform().localToWorld();
    draw.mesh = mesh;
    draw.meshId = mesh->id();
    draw.meshRevision = mesh->revision();
    draw.material = renderer->material(0);
    draw.layer = object.layer();
    draw.castsShadow = renderer->CastsShadow(0);
    draw.object = &object;
  });
}

void ExtractParticles(const Scene& scene, const Camera& camera, std::vector<ParticleDraw>& out) {
  scene.ForEachObjectOfType<ParticleSystem>([&](const ParticleSystem* system) {
    if (!system->enabled() || !camera.SeesLayer(system->gameObject().layer())) return;
    for (const Particle& particle : system->particles()) out.push_back({particle.position, particle.size, particle.color});
  });
}

}  // namespace

void FrameExtractor::Extract(const Scene& scene, const Display& display, RenderFrame& frame) {
  frame.Clear();
  frame.width = display.width();
  frame.height = display.height();
  if (const Camera* camera = Camera::MainOf(scene)) {
    frame.hasCamera = true;
    ExtractCamera(*camera, display, frame.camera);
    ExtractMeshes(scene, *camera, frame.meshes);
    ExtractParticles(scene, *camera, frame.particles);
  }
  ExtractLight(scene, frame.light);
  ui_.Build(scene, display, frame.ui);
}

}  // namespace engine
