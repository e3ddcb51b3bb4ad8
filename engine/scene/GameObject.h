#pragma once
// A named node of the scene: an active flag, a Transform, and components found by type.
// Objects are made by a Scene (live, or a dormant one holding a template) and freed by it.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentAs.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  // The path of names from the scene root, "Canvas/Menu(Clone)/Play".
  std::string path() const;

  // Adds a component of type T; on an active object in a live scene it wakes at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // Takes ownership of a component made elsewhere (the template reader, clones).
  Component* AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  // The first component of type T (or derived from it) that is not being destroyed.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (component->isDestroying()) continue;
      if (auto* typed = As<T>(component.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (component->isDestroying()) continue;
      if (auto* typed = As<T>(component.get())) found.push_back(typed);
    }
    return found;
  }
  // Depth-first from this object in sibling order, over active objects only unless asked.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitDepthFirst(includeInactive, [&found](const GameObject& object) {
      for (const auto& component : object.components_) {
        if (component->isDestroying()) continue;
        if (auto* typed = As<T>(component.get())) found.push_back(typed);
      }
      return true;
    });
    return found;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitDepthFirst(includeInactive, [&found](const GameObject& object) {
      found = object.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Visits this object and its descendants depth-first in sibling order; skips inactive
  // subtrees unless includeInactive. The visitor returns false to stop.
  template <class Visitor>
  bool VisitDepthFirst(bool includeInactive, Visitor&& visit) const {
    if (isDestroying() || (!includeInactive && !activeInHierarchy_)) return true;
    if (!visit(*this)) return false;
    for (Transform* child : transform_->children()) {
      if (!child->gameObject().VisitDepthFirst(includeInactive, visit)) return false;
    }
    return true;
  }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  GameObject(Scene& scene, std::string name);
  void Attach(std::unique_ptr<Component> component);
  // `component` as a T: by its class's remembered answer for component classes, by
  // dynamic_cast for anything else a component may also be.
  template <class T>
  static T* As(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return ComponentAs<T>(component);
    } else {
      return dynamic_cast<T*>(component);
    }
  }
  // Recomputes activeInHierarchy below this object after an activation or a parent change.
  void RefreshActivation();

  std::string name_;
  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::size_t slot_ = 0;  // index in the owning scene's object list
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
};

}  // namespace engine
