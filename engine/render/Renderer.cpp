#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace engine {

bool Renderer::RenderMain() {
  Scene* scene = Scene::Current();
  Camera* camera = scene ? Camera::Main() : nullptr;
  if (!camera) return false;
  Render(*scene, *camera);
  return true;
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>* /*rgba*/, int* /*width*/, int* /*height*/) { return false; }

}  // namespace engine
