#pragma once
// A backend that draws nothing and counts what it would have drawn: for tests, and for the
// headless game so that every frame still walks the scene as a real backend would.
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer;
class ParticleSystem;

class NullRenderer final : public Renderer {
 public:
  struct Frame {
    std::vector<const MeshRenderer*> meshes;         // in scene order
    std::vector<const ParticleSystem*> particleSystems;
    int triangles = 0;
    int particles = 0;
  };

  void Render(Scene& scene, Camera& camera) override;
  // Keeps a copy of the frame for tests to read.
  void Draw(const RenderFrame& frame) override { lastDrawn_ = frame; }

  // What the last Render would have drawn.
  const Frame& lastFrame() const { return last_; }
  const RenderFrame& lastDrawnFrame() const { return lastDrawn_; }
  int framesRendered() const { return frames_; }

 private:
  Frame last_;
  RenderFrame lastDrawn_;
  int frames_ = 0;
};

}  // namespace engine
