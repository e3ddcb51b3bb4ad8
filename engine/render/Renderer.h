#pragma once
// What a drawing backend implements. Render draws `scene` as `camera` sees it: the active
// objects whose layer the camera's culling mask has, with their enabled renderers.
#include <cstdint>
#include <vector>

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

  // The last drawn frame as RGBA8 rows, top row first. False when the backend draws nothing
  // it can read back (the null renderer) or nothing was drawn yet.
  virtual bool ReadPixels(std::vector<std::uint8_t>* rgba, int* width, int* height) {
    static_cast<void>(rgba);
    static_cast<void>(width);
    static_cast<void>(height);
    return false;
  }
};

}  // namespace engine
