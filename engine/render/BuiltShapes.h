#pragma once
// The meshes of the built-in shapes, each built once and handed out to copy: a board stamps
// the same few shapes on hundreds of objects (every plug, socket and emblem of a kind), and
// working out a rounded box or a sphere costs far more than copying its arrays. The same shape
// always builds the same mesh, so a copy is exactly what building it again would give.
//
// Holds the last Capacity shapes asked for; an older one is built again when asked after.
// Main loop only, like the scene that asks.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshShape.h"

namespace engine {

class BuiltShapes {
 public:
  static constexpr std::size_t Capacity = 64;

  // The mesh `shape` builds (empty for None).
  const Mesh& Of(const MeshShape& shape);
  std::size_t size() const { return built_.size(); }

  // The process's shapes, shared by every MeshRenderer.
  static BuiltShapes& Shared();

 private:
  // Most recently asked first.
  std::vector<std::pair<MeshShape, std::unique_ptr<const Mesh>>> built_;
};

}  // namespace engine
