#include "engine/scene/Instantiate.h"

#include <algorithm>
#include <string>
#include <typeindex>

#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {
namespace {

class TreeCloner {
 public:
  explicit TreeCloner(Scene& into) : scene_(into), registry_(FieldRegistry::Instance()) {}

  // A detached copy of the tree with its root switched off, so nothing in it wakes while it
  // is built; CloneTrees switches it on once it is wired and placed.
  GameObject* CopyTree(const GameObject& original, std::string name) {
    GameObject* root = scene_.CreateObject(std::move(name));
    root->SetActive(false);
    CopyObject(original, *root);
    return root;
  }

  // Fills every copied component's fields, now that all copies exist to point at.
  void Wire() {
    map_.Seal();
    for (const Pending& pending : pending_) pending.type->CopyFields(*pending.from, *pending.to, map_);
  }

 private:
  struct Pending {
    const Component* from;
    Component* to;
    const ComponentType* type;
  };

  void CopyObject(const GameObject& original, GameObject& copy) {
    copy.SetLayer(original.layer());
    const Transform& from = original.transform();
    Transform& to = copy.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    map_.Add(original, copy);
    map_.Add(from, to);

    const auto& components = original.components();
    for (std::size_t i = 1; i < components.size(); ++i) {  // [0] is the Transform, copied above
      const Component& component = *components[i];
      if (component.isDestroying()) continue;
      const ComponentType* type = TypeOf(component);
      if (!type || !type->creatable()) {
        Report(component, type);
        continue;
      }
      std::unique_ptr<Component> made = type->Create();
      made->SetEnabled(component.enabled());  // not attached yet: only sets the flag
      Component* attached = copy.AddComponent(std::move(made));
      map_.Add(component, *attached);
      pending_.push_back({&component, attached, type});
    }

    for (const Transform* child : from.children()) {
      const GameObject& childObject = child->gameObject();
      if (childObject.isDestroying()) continue;
      GameObject* childCopy = scene_.CreateObject(childObject.name(), &to);
      childCopy->SetActive(childObject.activeSelf());
      CopyObject(childObject, *childCopy);
    }
  }

  // A board repeats a handful of types hundreds of times; a short list spares hashing each
  // type's name in the registry.
  const ComponentType* TypeOf(const Component& component) {
    const std::type_index key(typeid(component));
    for (const auto& [type, entry] : seen_) {
      if (type == key) return entry;
    }
    const ComponentType* entry = registry_.Find(key);
    seen_.emplace_back(key, entry);
    return entry;
  }

  // Once per type and copy: a board of forty sockets would otherwise log forty lines.
  void Report(const Component& component, const ComponentType* type) {
    const std::type_index key(typeid(component));
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    const std::string where = "Instantiate: component '" + field_detail::TypeLabel(typeid(component)) + "' on '" +
                              component.gameObject().path() + "'";
    Log::Error(where + (type ? " cannot be made (no default constructor), so the copy goes without it"
                             : " is not registered, so the copy goes without it"));
  }

  Scene& scene_;
  const FieldRegistry& registry_;
  CloneMap map_;
  std::vector<Pending> pending_;
  std::vector<std::pair<std::type_index, const ComponentType*>> seen_;
  std::vector<std::type_index> reported_;
};

std::vector<GameObject*> CloneTrees(const std::vector<const GameObject*>& originals, Transform* parent, Scene& into,
                                    std::string_view suffix) {
  TreeCloner cloner(into);
  std::vector<GameObject*> copies;
  copies.reserve(originals.size());
  for (const GameObject* original : originals) copies.push_back(cloner.CopyTree(*original, original->name() + std::string(suffix)));
  cloner.Wire();
  if (parent) {
    for (GameObject* copy : copies) copy->transform().SetParent(parent, false);
  }
  for (std::size_t i = 0; i < copies.size(); ++i) copies[i]->SetActive(originals[i]->activeSelf());
  return copies;
}

// Null when the copy cannot be made, with the reason in the log.
Scene* TargetScene(const GameObject& original, Transform* parent, Scene* into) {
  if (original.isDestroying()) {
    Log::Error("Instantiate: '" + original.name() + "' is being destroyed");
    return nullptr;
  }
  if (parent && parent->gameObject().isDestroying()) {
    Log::Error("Instantiate: the parent '" + parent->gameObject().name() + "' is being destroyed");
    return nullptr;
  }
  Scene* target = parent ? parent->gameObject().scene() : into;
  if (!target) Log::Error("Instantiate: no scene to put a copy of '" + original.name() + "' in");
  return target;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent, Scene* into) {
  Scene* target = TargetScene(original, parent, into);
  if (!target) return nullptr;
  return CloneTrees({&original}, parent, *target, "(Clone)").front();
}

std::vector<GameObject*> InstantiateTrees(const std::vector<const GameObject*>& originals, Transform* parent,
                                          Scene& into) {
  Scene* target = &into;
  for (const GameObject* original : originals) {
    target = original ? TargetScene(*original, parent, &into) : nullptr;
    if (!target) return {};
  }
  return CloneTrees(originals, parent, *target, "");
}

}  // namespace engine
