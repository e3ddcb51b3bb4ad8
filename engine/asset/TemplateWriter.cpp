/*
 * Turns a live object tree into JSON, depth first: one recursive function writes an object's own
 * members, then its components, then calls itself for the children. The single FieldWriter made
 * for the tree's root is handed down to each level, so references at any depth are written against
 * that same root. Empty component and child lists are left out.
 */
#include "engine/asset/TemplateWriter.h"

#include "engine/scene/FieldRegistry.h"

namespace engine {
namespace {

nlohmann::json WriteObject(const GameObject& object, const FieldWriter& writer) {
  const Transform& transform = object.transform();
  nlohmann::json out = {
      {"name", object.name()},
      {"active", object.activeSelf()},
      {"layer", object.layer()},
      {"transform",
       {{"position", FieldCodec<Vec3>::Write(transform.localPosition(), writer)},
        {"rotation", FieldCodec<Vec3>::Write(transform.localEulerAngles(), writer)},
        {"scale", FieldCodec<Vec3>::Write(transform.localScale(), writer)}}}};

  nlohmann::json components = nlohmann::json::array();
  const auto& list = object.components();
  for (std::size_t i = 1; i < list.size(); ++i) {  // [0] is the Transform, written above
    const Component& component = *list[i];
    // Components being destroyed are left out. Child objects get the same test below; the root
    // object does not.
    if (component.isDestroying()) continue;
    if (const ComponentType* type = FieldRegistry::Instance().TypeOf(component)) {
      components.push_back(type->Write(component, writer));
    } else {
      components.push_back({{"type", field_detail::TypeLabel(typeid(component))}, {"enabled", component.enabled()}});
    }
  }
  if (!components.empty()) out["components"] = std::move(components);

  nlohmann::json children = nlohmann::json::array();
  for (const Transform* child : transform.children()) {
    if (!child->gameObject().isDestroying()) children.push_back(WriteObject(child->gameObject(), writer));
  }
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

}  // namespace

nlohmann::json WriteObjectTree(const GameObject& root) { return WriteObject(root, FieldWriter(&root)); }

}  // namespace engine
