#include "engine/render/BuiltShapes.h"

#include <algorithm>

namespace engine {

const Mesh& BuiltShapes::Of(const MeshShape& shape) {
  auto found = std::find_if(built_.begin(), built_.end(), [&shape](const auto& entry) { return entry.first == shape; });
  if (found == built_.end()) {
    if (built_.size() >= Capacity) built_.pop_back();
    built_.emplace_back(shape, std::make_unique<const Mesh>(shape.Build()));
    found = built_.end() - 1;
  }
  // To the front, so a board's own shapes stay while those of boards long gone drop out.
  std::rotate(built_.begin(), found, found + 1);
  return *built_.front().second;
}

BuiltShapes& BuiltShapes::Shared() {
  static BuiltShapes shapes;
  return shapes;
}

}  // namespace engine
