#pragma once
// What a drawing backend implements. Render draws `scene` as `camera` sees it: the active
// objects whose layer the camera's culling mask has, with their enabled renderers. Draw draws
// one frame handed over as plain data (RenderFrame.h); a backend that draws on a GPU reads the
// last drawn frame back with ReadPixels.
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Scene;
struct RenderFrame;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // The scene-walking path; backends that only consume frames leave it empty.
  virtual void Render(Scene& /*scene*/, Camera& /*camera*/) {}
  virtual void Draw(const RenderFrame& frame) = 0;
  // The last drawn frame as RGBA8 rows, top row first; false when this backend keeps no pixels.
  virtual bool ReadPixels(std::vector<std::uint8_t>* rgba, int* width, int* height);

  // Renders Scene::Current() through Camera::Main(); false (drawing nothing) when either is
  // missing. What an application's render hook calls.
  bool RenderMain();
};

}  // namespace engine
