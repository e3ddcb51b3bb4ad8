#include "game/board/ColourMark.h"

#include <algorithm>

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
  const engine::Bounds& bounds = bodyMesh->bounds();
  engine::Vec3 offset(0), scale(1);
  if (&body.gameObject() != &owner) {
    offset = body.gameObject().transform().localPosition();
    scale = body.gameObject().transform().localScale();
  }
  const engine::Vec3 centre = (bounds.min + bounds.max) * 0.5f * scale + offset;
  const float top = bounds.max.y * scale.y + offset.y;
  const float footprint = std::min((bounds.max.x - bounds.min.x) * scale.x, (bounds.max.z - bounds.min.z) * scale.z);
  engine::Transform& place = mark->gameObject().transform();
  place.SetLocalPosition({centre.x, top + Lift, centre.z});
  place.SetLocalScale(engine::Vec3(footprint * Span));
  mark->gameObject().SetActive(true);
}

}  // namespace ColourMark
