#pragma once
// Turns a frame's mesh draws into instanced batches: draws of one GPU mesh with one texture
// (and the same facing and shadow casting) become one call whatever their materials' colours,
// which travel per instance with the world matrix. Opaque draws are grouped by mesh and the
// batches drawn nearest first, so the depth test spares shading what they cover (on llvmpipe
// about a sixth of a board's frame); blended draws (a material alpha below 1) are sorted back
// to front and merge only with neighbours, so they still blend in order. Every instance of the
// frame goes to the GPU in one upload.
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/gles3/Gl.h"
#include "engine/render/gles3/VertexLayout.h"

namespace engine {
struct RenderFrame;
}

namespace engine::gles3 {

class MeshCache;
class TextureCache;

struct MeshBatch {
  int mesh = -1;  // MeshCache handle
  GLuint texture = 0;
  int firstInstance = 0;
  int instanceCount = 0;
  int indexCount = 0;
  bool mirrored = false;  // a world matrix that turns the mesh inside out: faces wind the other way
  bool castsShadow = true;
  float nearest = 1e30f;  // view depth of its nearest instance's centre
};

// A box in world space as centre and half size, for fitting the shadow map.
struct WorldBox {
  Vec3 centre{0};
  Vec3 halfSize{0};
};

class MeshBatcher {
 public:
  MeshBatcher();
  MeshBatcher(const MeshBatcher&) = delete;
  MeshBatcher& operator=(const MeshBatcher&) = delete;
  ~MeshBatcher();

  // The frame's draws the camera's culling mask lets through, uploaded and batched.
  // `instancing` false gives every draw a batch of its own.
  void Build(const RenderFrame& frame, MeshCache& meshes, TextureCache& textures, bool instancing);
  // Binds the batch's mesh, its instance attributes pointing at its instances.
  void Bind(const MeshBatch& batch, const MeshCache& meshes) const;

  const std::vector<MeshBatch>& opaque() const { return opaque_; }
  const std::vector<MeshBatch>& blended() const { return blended_; }
  const std::vector<WorldBox>& casters() const { return casters_; }
  const std::vector<WorldBox>& receivers() const { return receivers_; }
  int instanceCount() const { return static_cast<int>(instances_.size()); }

 private:
  struct Item {
    int draw = 0;
    int mesh = -1;
    GLuint texture = 0;
    bool mirrored = false;
    bool castsShadow = true;
    float depth = 0;  // view depth of its box's centre, for blended ones
  };

  void AppendBatches(const std::vector<Item>& items, const RenderFrame& frame, const MeshCache& meshes,
                     bool instancing, std::vector<MeshBatch>* batches);

  std::vector<Item> opaqueItems_;
  std::vector<Item> blendedItems_;
  std::vector<MeshBatch> opaque_;
  std::vector<MeshBatch> blended_;
  std::vector<MeshInstance> instances_;
  std::vector<WorldBox> casters_;
  std::vector<WorldBox> receivers_;
  GLuint instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
};

}  // namespace engine::gles3
