#pragma once
// Triangles as plain arrays, ready for a backend to upload. Every vertex has a position, a
// normal and a uv; `indices` holds three per triangle. Winding: for a triangle (a, b, c),
// cross(b - a, c - a) points out of the surface. Seen through a Camera (whose eye space is
// left-handed, see Camera.h) such a front face is clockwise on screen.
//
// Builders for the board's shapes live in MeshShapes.h; ropes rebuild a tube in place each
// frame (MeshTube.h), so a mesh keeps its buffers' capacity across Clear.
//
// Identity for backends that keep a GPU copy: id() is never shared by two meshes of one
// process (a copy gets an id of its own), and revision() changes whenever the arrays may have
// changed. The builders and Clear/AddVertex/AddTriangle/RecalculateBounds move it on; code
// that writes the arrays directly calls MarkChanged when done.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
 public:
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;

  Mesh();
  Mesh(const Mesh& other);
  Mesh(Mesh&& other) noexcept;
  // Takes the other's arrays but keeps this mesh's id, as a new revision.
  Mesh& operator=(const Mesh& other);
  Mesh& operator=(Mesh&& other) noexcept;
  ~Mesh() = default;

  int vertexCount() const { return static_cast<int>(positions.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  bool empty() const { return indices.empty(); }

  std::uint64_t id() const { return id_; }
  std::uint64_t revision() const { return revision_; }
  void MarkChanged() { ++revision_; }

  // Empties the arrays but keeps their storage for the next build.
  void Clear();
  // Appends a vertex; returns its index.
  std::uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv);
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  // A box around every position, as of the last RecalculateBounds (builders call it) or
  // SetBounds (a builder that knows a box that holds them all, if not the tightest).
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  void SetBounds(const Bounds& bounds) {
    bounds_ = bounds;
    MarkChanged();
  }

 private:
  Bounds bounds_;
  std::uint64_t id_;
  std::uint64_t revision_ = 1;
};

}  // namespace engine
