#include "game/board/ColourMark.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/board/ResourceManager.h"

namespace ColourMark {
namespace {

// Share of the body's smaller footprint side the emblem spans, and how far it stands proud
// of the top so the depth test never lets the body show through it.
constexpr float Span = 0.62f;
constexpr float Lift = 0.004f;
// Points round the emblem's rim where the body's surface is looked up.
constexpr int RimSamples = 8;

// The highest point of `mesh` straight below (x, z), or none when nothing lies there.
std::optional<float> SurfaceAt(const engine::Mesh& mesh, float x, float z) {
  std::optional<float> highest;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const engine::Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                       c = mesh.positions[mesh.indices[t + 2]];
    const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::abs(d) < 1e-9f) continue;  // a wall, seen edge-on from above
    const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    const float w = 1 - u - v;
    if (u < -1e-5f || v < -1e-5f || w < -1e-5f) continue;
    const float y = u * a.y + v * b.y + w * c.y;
    if (!highest || y > *highest) highest = y;
  }
  return highest;
}

// Where an emblem sits on a body, in the body mesh's own units.
struct Seat {
  engine::Vec2 centre;  // x, z
  float size = 0;       // the emblem's side
  float top = 0;        // its upper face
  float floor = 0;      // the lowest point of the body under its rim
};

// The body's top, and the widest emblem up to Span of its footprint that lies on it: a flat
// top takes the full emblem; a round one (a ball, a capsule) a smaller one, down to half,
// that reaches down to where the surface falls away so it never floats above it.
Seat SeatOn(const engine::Mesh& body) {
  const engine::Bounds& bounds = body.bounds();
  Seat seat;
  seat.centre = {(bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.z + bounds.max.z) * 0.5f};
  seat.top = bounds.max.y;
  const float full = Span * std::min(bounds.max.x - bounds.min.x, bounds.max.z - bounds.min.z);
  const auto lowestUnderRim = [&](float half) {
    float lowest = seat.top;
    for (int k = 0; k < RimSamples; ++k) {
      const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(RimSamples);
      const std::optional<float> y =
          SurfaceAt(body, seat.centre.x + half * std::cos(angle), seat.centre.y + half * std::sin(angle));
      if (y) lowest = std::min(lowest, *y);
    }
    return lowest;
  };
  // Its edge may sit this much below the top: a rounded box's soft edge, not a ball's curve.
  const float sag = full * 0.08f;
  seat.size = full * 0.5f;
  for (int step = 8; step >= 4; --step) {
    const float size = full * static_cast<float>(step) / 8.0f;
    if (lowestUnderRim(size * 0.5f) >= seat.top - sag) {
      seat.size = size;
      break;
    }
  }
  seat.floor = lowestUnderRim(seat.size * 0.5f);
  return seat;
}

// Seating only depends on the body's mesh, and a board stamps hundreds of emblems on a handful
// of built-in shapes (every plug of a kind, every socket): each shape is seated once and looked
// up after. A supplied mesh (one the game builds itself) may change under the same renderer, so
// it is seated afresh every time.
Seat SeatFor(const engine::MeshRenderer& body, const engine::Mesh& mesh) {
  if (!body.drawsShape()) return SeatOn(mesh);
  // Boards use a few shapes; the bound only keeps a program that makes shapes without end
  // (a tool, a test) from growing this without limit.
  constexpr std::size_t MaxSeats = 64;
  static std::vector<std::pair<engine::MeshShape, Seat>> seats;
  for (const auto& [shape, seat] : seats) {
    if (shape == body.shape()) return seat;
  }
  if (seats.size() >= MaxSeats) seats.clear();
  seats.emplace_back(body.shape(), SeatOn(mesh));
  return seats.back().second;
}

engine::MeshRenderer* Make(engine::GameObject& owner) {
  engine::Scene* scene = owner.scene();
  if (!scene) return nullptr;
  engine::GameObject* mark = scene->CreateObject(ObjectName, &owner.transform());
  if (!mark) return nullptr;
  auto* renderer = mark->AddComponent<engine::MeshRenderer>();
  // A thin emblem's shadow would only smudge the body it sits on.
  renderer->SetCastShadows(false);
  return renderer;
}

}  // namespace

engine::MeshRenderer* Find(const engine::GameObject& owner) {
  for (engine::Transform* child : owner.transform().children()) {
    engine::GameObject& object = child->gameObject();
    if (object.name() == ObjectName) return object.GetComponent<engine::MeshRenderer>();
  }
  return nullptr;
}

void Show(engine::GameObject& owner, const engine::MeshRenderer& body, COLOR color, engine::MaterialRef ink) {
  ResourceManager* resources = ResourceManager::Instance();
  const int index = static_cast<int>(color);
  const engine::Mesh* bodyMesh = body.mesh();
  const bool wanted = resources && color != COLOR::NONE && bodyMesh && !bodyMesh->empty() &&
                      index < static_cast<int>(resources->colorMark.size()) &&
                      resources->colorMark[index].kind != engine::MeshShape::Kind::None;
  engine::MeshRenderer* mark = Find(owner);
  if (!wanted) {
    if (mark) mark->gameObject().SetActive(false);
    return;
  }
  if (!mark) mark = Make(owner);
  if (!mark) return;
  mark->SetShape(resources->colorMark[index]);
  if (ink.table) mark->SetMaterial(0, std::move(ink));

  // Rest the emblem on the body's top, in the owner's space: the body is the owner itself or
  // a direct child of it, placed by its own local position and scale.
  engine::Vec3 offset(0), scale(1);
  if (&body.gameObject() != &owner) {
    offset = body.gameObject().transform().localPosition();
    scale = body.gameObject().transform().localScale();
  }
  const Seat seat = SeatFor(body, *bodyMesh);
  const engine::Mesh* markMesh = mark->mesh();
  const float unitHeight = markMesh && !markMesh->empty() ? markMesh->bounds().size().y : 0.0f;
  const float size = seat.size * std::min(scale.x, scale.z);
  const float top = seat.top * scale.y + offset.y + Lift;
  const float floor = seat.floor * scale.y + offset.y;
  // As thick as its own shape, or deep enough to reach the body where a round top falls away.
  const float height = std::max(size * unitHeight, top - floor + Lift);
  engine::Transform& place = mark->gameObject().transform();
  place.SetLocalPosition({seat.centre.x * scale.x + offset.x, top - height * 0.5f, seat.centre.y * scale.z + offset.z});
  place.SetLocalScale({size, unitHeight > 0 ? height / unitHeight : size, size});
  mark->gameObject().SetActive(true);
}

}  // namespace ColourMark
