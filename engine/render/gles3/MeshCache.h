#pragma once
// GPU copies of meshes, kept across frames by mesh id and refreshed when a draw brings a new
// revision. A mesh whose revision never changes shares its buffers with every other id of the
// same contents (the board's sockets each build their own cylinder), so identical meshes draw
// instanced whatever their ids. A mesh that changes (a rope's tube, every frame) gets buffers
// of its own that are rewritten in place while its size fits, never created anew. Ids unseen
// for a while are let go, and buffers nobody uses any more are freed.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/gles3/Gl.h"

namespace engine {
class Mesh;
struct MeshDraw;
}  // namespace engine

namespace engine::gles3 {

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;  // all positions, then all normals, then all uvs
  GLuint indexBuffer = 0;
  int vertexCapacity = 0;
  int indexCapacity = 0;
  int indexCount = 0;
  Bounds bounds;                // of the positions, in the mesh's own space
  std::uint64_t contentKey = 0; // non-zero while shared by contents
  int users = 0;                // ids drawn with these buffers
};

class MeshCache {
 public:
  struct Stats {
    int buffersCreated = 0;    // GPU meshes allocated (or grown past their room)
    int buffersRewritten = 0;  // changed meshes written into the buffers they had
    int sharedByContents = 0;  // ids that found their contents already on the GPU
    int buffersFreed = 0;
  };

  // Frames an id may go undrawn before its copy is let go.
  static constexpr std::uint64_t kKeepFrames = 120;

  MeshCache() = default;
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;
  ~MeshCache();

  // The handle of the draw's mesh on the GPU, uploading or refreshing it first; -1 when the
  // draw has nothing to draw or its mesh is malformed (logged once per id).
  int Prepare(const MeshDraw& draw);
  const GpuMesh& mesh(int handle) const { return meshes_[static_cast<std::size_t>(handle)]; }

  // Ends a frame: ids unseen for kKeepFrames are let go.
  void EndFrame();

  const Stats& stats() const { return stats_; }
  int cachedIds() const { return static_cast<int>(entries_.size()); }
  int liveBuffers() const;

 private:
  struct Entry {
    std::uint64_t revision = 0;
    std::uint64_t lastUsedFrame = 0;
    int handle = -1;
  };

  int NewMesh();
  void ReleaseUser(int handle);
  // Writes `source` into `target`, growing its buffers when it does not fit.
  void Upload(GpuMesh& target, const Mesh& source, bool changing);
  bool Validate(const Mesh& source, std::uint64_t id);

  std::unordered_map<std::uint64_t, Entry> entries_;
  std::unordered_map<std::uint64_t, int> byContents_;
  std::vector<GpuMesh> meshes_;
  std::vector<int> freeHandles_;
  std::unordered_set<std::uint64_t> reportedIds_;
  std::uint64_t frame_ = 0;
  Stats stats_;
};

}  // namespace engine::gles3
