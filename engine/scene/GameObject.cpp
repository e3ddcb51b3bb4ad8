#include "engine/scene/GameObject.h"

#include <algorithm>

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
  // Measured first and written from the end back, in one string: joining name by name made
  // two strings per level, and messages and lookups ask for paths by the thousand.
  std::size_t length = name_.size();
  for (const Transform* up = transform_->parent(); up; up = up->parent()) length += up->gameObject().name().size() + 1;
  std::string result(length, '/');
  std::size_t end = length - name_.size();
  std::copy(name_.begin(), name_.end(), result.begin() + static_cast<std::ptrdiff_t>(end));
  for (const Transform* up = transform_->parent(); up; up = up->parent()) {
    const std::string& name = up->gameObject().name();
    end -= name.size() + 1;  // the '/' after it is already there
    std::copy(name.begin(), name.end(), result.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return result;
}

}  // namespace engine
