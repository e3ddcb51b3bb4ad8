/*
 * Turns a mesh description between JSON, a MeshShape and a built Mesh. One table ties each kind to
 * its JSON name and the members it accepts, and both directions go through it. Reading finds the
 * row by name, starts from that kind's defaults, overlays the members given and hands the result
 * over once everything has passed. Writing walks the row's members, and Build passes the fields
 * straight to the matching Make function without the range checks that reading applies.
 */
#include "engine/render/MeshShape.h"

#include <array>
#include <string>

#include "engine/render/MeshPrism.h"
#include "engine/render/MeshShapes.h"

namespace engine {
namespace {

using Kind = MeshShape::Kind;

// Which members each shape reads, in the order they are written back.
struct ShapeInfo {
  Kind kind;
  std::string_view name;
  std::array<std::string_view, 4> members;
};

// A new kind needs a row here as well as a case in Build: without the row Read rejects its name
// and Write gives null. A new member name also needs a branch in both ReadMember and Write.
constexpr ShapeInfo Shapes[] = {
    {Kind::Box, "box", {"size"}},
    {Kind::RoundedBox, "roundedBox", {"size", "radius", "segments"}},
    {Kind::Cylinder, "cylinder", {"radius", "height", "sides"}},
    {Kind::Sphere, "sphere", {"radius", "segments", "rings"}},
    {Kind::Torus, "torus", {"radius", "tubeRadius", "segments", "sides"}},
    {Kind::Cone, "cone", {"radius", "height", "sides"}},
    {Kind::Capsule, "capsule", {"radius", "height", "sides", "rings"}},
    {Kind::Prism, "prism", {"outline", "height"}},
};

// Kind::None has no row, so it gives null here, which Write turns into a JSON null.
const ShapeInfo* InfoOf(Kind kind) {
  for (const ShapeInfo& info : Shapes) {
    if (info.kind == kind) return &info;
  }
  return nullptr;
}

// The match is exact, case included: "Box" finds nothing.
const ShapeInfo* InfoNamed(std::string_view name) {
  for (const ShapeInfo& info : Shapes) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

std::string ShapeNames() {
  std::string names;
  for (const ShapeInfo& info : Shapes) names += (names.empty() ? "" : ", ") + std::string(info.name);
  return names;
}

bool Uses(const ShapeInfo& info, std::string_view member) {
  for (std::string_view used : info.members) {
    // Rows with fewer than four members leave empty names at the end (a box leaves three), so an
    // empty JSON key would match one of those without the first test.
    if (!used.empty() && used == member) return true;
  }
  return false;
}

// `out` may already hold the refused value when this fails; that does no harm because
// FieldCodec<MeshShape>::Read passes in a local shape and drops it.
bool ReadPositive(const nlohmann::json& in, std::string_view member, float& out, FieldReader& reader) {
  if (!FieldCodec<float>::Read(in, out, reader)) return false;
  if (out > 0) return true;
  return reader.Fail("\"" + std::string(member) + "\" must be above 0, got " + field_detail::Describe(in));
}

bool ReadCount(const nlohmann::json& in, std::string_view member, int least, int& out, FieldReader& reader) {
  if (!FieldCodec<int>::Read(in, out, reader)) return false;
  // Both ends are allowed: with `least` 3, the counts 3 and 256 pass while 2 and 257 fail.
  if (out >= least && out <= 256) return true;
  return reader.Fail("\"" + std::string(member) + "\" must be " + std::to_string(least) + " to 256, got " +
                     field_detail::Describe(in));
}

bool ReadOutline(const nlohmann::json& in, std::vector<Vec2>& out, FieldReader& reader) {
  if (!in.is_array() || in.size() < 3 || in.size() > 256) {
    return reader.Fail("\"outline\" must be a list of 3 to 256 [x, z] points, got " + field_detail::Describe(in));
  }
  // Points gather in a local list, so a bad point or an outline without area leaves `out` as it
  // was.
  std::vector<Vec2> points;
  for (std::size_t i = 0; i < in.size(); ++i) {
    Vec2 point;
    if (!FieldCodec<Vec2>::Read(in[i], point, reader)) {
      // The point's own error becomes the tail of the new message, so the reader learns both which
      // point failed (counted from 0) and why.
      return reader.Fail("\"outline\" point " + std::to_string(i) + ": " + reader.error());
    }
    points.push_back(point);
  }
  if (SignedArea2(points) == 0) return reader.Fail("\"outline\" encloses no area");
  out = std::move(points);
  return true;
}

bool ReadMember(std::string_view member, const nlohmann::json& in, MeshShape& shape, FieldReader& reader) {
  if (member == "size") {
    if (!FieldCodec<Vec3>::Read(in, shape.size, reader)) return false;
    if (shape.size.x > 0 && shape.size.y > 0 && shape.size.z > 0) return true;
    return reader.Fail("\"size\" must be above 0 on every axis, got " + field_detail::Describe(in));
  }
  if (member == "radius") {
    // The limits here and for segments and rings depend on `shape.kind`, which must therefore be
    // set before any member is read.
    if (shape.kind != Kind::RoundedBox) return ReadPositive(in, member, shape.radius, reader);
    if (!FieldCodec<float>::Read(in, shape.radius, reader)) return false;
    if (shape.radius >= 0) return true;  // 0 is a sharp box
    return reader.Fail("\"radius\" must be 0 or more, got " + field_detail::Describe(in));
  }
  if (member == "outline") return ReadOutline(in, shape.outline, reader);
  if (member == "height") return ReadPositive(in, member, shape.height, reader);
  if (member == "tubeRadius") return ReadPositive(in, member, shape.tubeRadius, reader);
  // A rounded box counts segments across each rounded border, where one step is enough; the other
  // shapes count them around a full circle, which needs at least three.
  if (member == "segments") return ReadCount(in, member, shape.kind == Kind::RoundedBox ? 1 : 3, shape.segments, reader);
  if (member == "sides") return ReadCount(in, member, 3, shape.sides, reader);
  // A capsule's rings are counted per end cap, so one will do; a sphere's run from pole to pole
  // and need two.
  if (member == "rings") return ReadCount(in, member, shape.kind == Kind::Capsule ? 1 : 2, shape.rings, reader);
  return false;  // unreachable: members are checked against the shape's list first
}

}  // namespace

MeshShape MeshShape::Of(Kind kind) {
  MeshShape shape;
  shape.kind = kind;
  switch (kind) {
    case Kind::RoundedBox:
      shape.radius = 0.05f;
      shape.segments = 4;
      break;
    case Kind::Torus:
      shape.segments = 32;
      shape.sides = 16;
      break;
    case Kind::Capsule:
      // With the radius of 0.5 this leaves a straight part of 2 - 2 * 0.5 = 1; the struct's
      // default height of 1 would leave none, making a sphere.
      shape.height = 2;
      shape.rings = 8;
      break;
    default:
      break;
  }
  return shape;
}

Mesh MeshShape::Build() const {
  switch (kind) {
    case Kind::None: return {};
    case Kind::Box: return MakeBox(size);
    case Kind::RoundedBox: return MakeRoundedBox(size, radius, segments);
    case Kind::Cylinder: return MakeCylinder(radius, height, sides);
    case Kind::Sphere: return MakeSphere(radius, segments, rings);
    case Kind::Torus: return MakeTorus(radius, tubeRadius, segments, sides);
    case Kind::Cone: return MakeCone(radius, height, sides);
    case Kind::Capsule: return MakeCapsule(radius, height, sides, rings);
    case Kind::Prism: return MakePrism(outline, height);
  }
  // Reached only by a value outside the enumerators, since each named kind returns above.
  return {};
}

bool FieldCodec<MeshShape>::Read(const nlohmann::json& in, MeshShape& out, FieldReader& reader) {
  if (in.is_null()) {
    out = MeshShape{};
    return true;
  }
  // The order matters: `in` is const, and looking up a missing key with [] on a const object is
  // undefined, so contains() has to come first.
  if (!in.is_object() || !in.contains("shape") || !in["shape"].is_string()) {
    return reader.Fail("expected {\"shape\": one of " + ShapeNames() + ", ...} or null, got " +
                       field_detail::Describe(in));
  }
  const std::string& name = in["shape"].get_ref<const std::string&>();
  const ShapeInfo* info = InfoNamed(name);
  if (!info) return reader.Fail("\"" + name + "\" is not one of " + ShapeNames());
  // Members left out keep these values: {"shape": "torus", "radius": 1} ends with radius 1,
  // tubeRadius 0.15, segments 32 and sides 16.
  MeshShape shape = MeshShape::Of(info->kind);
  for (const auto& item : in.items()) {
    const std::string& member = item.key();
    if (member == "shape") continue;
    if (!Uses(*info, member)) {
      std::string known;
      for (std::string_view used : info->members) {
        if (!used.empty()) known += (known.empty() ? "" : ", ") + std::string(used);
      }
      return reader.Fail("a " + name + " has no \"" + member + "\" (it takes " + known + ")");
    }
    if (!ReadMember(member, item.value(), shape, reader)) return false;
  }
  // ReadOutline refuses fewer than three points, so an empty outline here means the member was
  // left out.
  if (shape.kind == Kind::Prism && shape.outline.empty()) return reader.Fail("a prism needs an \"outline\"");
  out = shape;
  return true;
}

nlohmann::json FieldCodec<MeshShape>::Write(const MeshShape& value, const FieldWriter& writer) {
  const ShapeInfo* info = InfoOf(value.kind);
  // Read turns this null back into a default shape, so None survives a round trip.
  if (!info) return nullptr;
  nlohmann::json out{{"shape", info->name}};
  // Members are written even when they equal the defaults. The empty names that pad a short row
  // match none of the tests below.
  for (std::string_view member : info->members) {
    if (member == "size") out["size"] = FieldCodec<Vec3>::Write(value.size, writer);
    if (member == "radius") out["radius"] = value.radius;
    if (member == "outline") {
      nlohmann::json points = nlohmann::json::array();
      for (const Vec2 point : value.outline) points.push_back(FieldCodec<Vec2>::Write(point, writer));
      out["outline"] = std::move(points);
    }
    if (member == "height") out["height"] = value.height;
    if (member == "tubeRadius") out["tubeRadius"] = value.tubeRadius;
    if (member == "segments") out["segments"] = value.segments;
    if (member == "sides") out["sides"] = value.sides;
    if (member == "rings") out["rings"] = value.rings;
  }
  return out;
}

}  // namespace engine
