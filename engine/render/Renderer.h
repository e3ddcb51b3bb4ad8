#pragma once
// What a drawing backend implements. Render draws `scene` as `camera` sees it: the active
// objects whose layer the camera's culling mask has, with their enabled renderers.
namespace engine {

class Camera;
class Scene;

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(Scene& scene, Camera& camera) = 0;

  // Renders Scene::Current() through Camera::Main(); false (drawing nothing) when either is
  // missing. What an application's render hook calls.
  bool RenderMain();
};

}  // namespace engine
