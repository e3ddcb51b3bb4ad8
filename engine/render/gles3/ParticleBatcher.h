#pragma once
// A frame's particles as one instanced draw of camera-facing quads, sorted from the farthest
// to the nearest so their blending composes in order.
#include <vector>

#include "engine/render/gles3/Gl.h"
#include "engine/render/gles3/VertexLayout.h"

namespace engine {
struct RenderFrame;
}

namespace engine::gles3 {

class ParticleBatcher {
 public:
  ParticleBatcher();
  ParticleBatcher(const ParticleBatcher&) = delete;
  ParticleBatcher& operator=(const ParticleBatcher&) = delete;
  ~ParticleBatcher();

  // Sorts and uploads the frame's particles; the number to draw.
  int Build(const RenderFrame& frame);
  // Draws what Build uploaded with the bound particle program (one call).
  void Draw() const;

 private:
  struct Sorted {
    float depth;
    int index;
  };

  GLuint vertexArray_ = 0;
  GLuint cornerBuffer_ = 0;
  GLuint instanceBuffer_ = 0;
  std::size_t capacity_ = 0;
  int count_ = 0;
  std::vector<Sorted> order_;
  std::vector<ParticleInstance> instances_;
};

}  // namespace engine::gles3
