#pragma once
// A built-in mesh described as data, the "mesh" field of a MeshRenderer:
//   {"shape": "box",        "size": [1, 1, 1]}
//   {"shape": "roundedBox", "size": [1, 0.2, 1], "radius": 0.05, "segments": 4}
//   {"shape": "cylinder",   "radius": 0.5, "height": 1, "sides": 24}
//   {"shape": "sphere",     "radius": 0.5, "segments": 24, "rings": 16}
//   {"shape": "torus",      "radius": 0.5, "tubeRadius": 0.15, "segments": 32, "sides": 16}
//   {"shape": "cone",       "radius": 0.5, "height": 1, "sides": 24}
//   {"shape": "capsule",    "radius": 0.5, "height": 2, "sides": 24, "rings": 8}
//   {"shape": "prism",      "outline": [[x, z], ...], "height": 1}
// A prism is a flat outline of at least three points (MeshPrism.h) pulled up to `height`; it has
// no default outline. Or null for none. Members left out take the defaults shown; a member the shape does not use
// is refused, so a typo is caught when the template is read.
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

struct MeshShape {
  enum class Kind { None, Box, RoundedBox, Cylinder, Sphere, Torus, Cone, Capsule, Prism };

  Kind kind = Kind::None;
  Vec3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 1;
  float tubeRadius = 0.15f;
  int segments = 24;
  int sides = 24;
  int rings = 16;
  std::vector<Vec2> outline;

  // The shape with its own defaults (a rounded box's radius and segments differ from a sphere's).
  static MeshShape Of(Kind kind);
  // An empty mesh for None.
  Mesh Build() const;

  friend bool operator==(const MeshShape&, const MeshShape&) = default;
};

template <>
struct FieldCodec<MeshShape> {
  static bool Read(const nlohmann::json& in, MeshShape& out, FieldReader& reader);
  static nlohmann::json Write(const MeshShape& value, const FieldWriter& writer);
};

}  // namespace engine
