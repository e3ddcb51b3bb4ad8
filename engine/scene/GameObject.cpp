#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {
  auto transform = std::make_unique<Transform>();
  transform_ = transform.get();
  transform_->owner_ = this;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

void GameObject::RefreshActivation() {
  // Set every changed flag first, then run hooks, so a hook sees a settled hierarchy.
  std::vector<GameObject*> changed;
  auto refresh = [&changed](GameObject& object, auto& self) -> void {
    const Transform* parent = object.transform_->parent();
    const bool parentActive = parent == nullptr || parent->gameObject().activeInHierarchy_;
    const bool nowActive = object.activeSelf_ && parentActive;
    if (nowActive == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = nowActive;
    changed.push_back(&object);
    for (Transform* child : object.transform_->children()) self(child->gameObject(), self);
  };
  refresh(*this, refresh);
  if (!changed.empty()) scene_->OnActivationChanged(changed);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  scene_->OnComponentAttached(attached);
}

std::string GameObject::path() const {
  std::string result = name_;
  for (const Transform* up = transform_->parent(); up; up = up->parent()) {
    result = up->gameObject().name() + "/" + result;
  }
  return result;
}

}  // namespace engine
