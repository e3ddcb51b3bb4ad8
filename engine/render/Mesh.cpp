/*
 * Keeps a mesh's arrays together with the id and revision that tell a backend when its copy is
 * stale. Construction, even by copy or move, takes a new id, while assignment and the editing
 * methods keep the id and raise the revision.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <utility>

namespace engine {
namespace {

std::uint64_t NextMeshId() {
  static std::atomic<std::uint64_t> next{1};
  // Atomic, so meshes made on different threads get different ids. Relaxed order is enough because
  // only uniqueness matters. Counting starts at 1.
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(const Mesh& other)
    : positions(other.positions),
      normals(other.normals),
      uvs(other.uvs),
      indices(other.indices),
      bounds_(other.bounds_),
      id_(NextMeshId()) {}

Mesh::Mesh(Mesh&& other) noexcept
    : positions(std::move(other.positions)),
      normals(std::move(other.normals)),
      uvs(std::move(other.uvs)),
      indices(std::move(other.indices)),
      bounds_(other.bounds_),
      id_(NextMeshId()) {
  other.MarkChanged();  // emptied
}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  positions = other.positions;
  normals = other.normals;
  uvs = other.uvs;
  indices = other.indices;
  bounds_ = other.bounds_;
  MarkChanged();
  return *this;
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  // Moving the arrays onto themselves could lose their contents.
  if (this == &other) return *this;
  positions = std::move(other.positions);
  normals = std::move(other.normals);
  uvs = std::move(other.uvs);
  indices = std::move(other.indices);
  bounds_ = other.bounds_;
  MarkChanged();
  other.MarkChanged();
  return *this;
}

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  indices.clear();
  bounds_ = Bounds{};
  MarkChanged();
}

// Pushes to all three arrays to keep them the same length. The bounds do not grow here; call
// RecalculateBounds after the last vertex.
std::uint32_t Mesh::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
  positions.push_back(position);
  normals.push_back(normal);
  uvs.push_back(uv);
  MarkChanged();
  return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
  MarkChanged();
}

void Mesh::RecalculateBounds() {
  // Starts from an empty default box, so removed or moved positions no longer count.
  bounds_ = Bounds{};
  for (const Vec3& position : positions) bounds_.Encapsulate(position);
  MarkChanged();
}

}  // namespace engine
