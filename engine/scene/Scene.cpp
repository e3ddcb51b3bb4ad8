#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {
Scene* currentScene = nullptr;

// Pre-order list of an object and its descendants, destroyed or not.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectTree(child->gameObject(), out);
}
}  // namespace

Scene::Scene(Kind kind) : kind_(kind) {}

Scene::~Scene() {
  routines_.StopAll();
  // Tear down as if every root were destroyed this frame, so OnDisable/OnDestroy still run.
  while (!roots_.empty()) Destroy(&roots_.back()->gameObject());
  FreeDestroyed();
  if (currentScene == this) currentScene = nullptr;
}

Scene* Scene::Current() { return currentScene; }
void Scene::SetCurrent(Scene* scene) { currentScene = scene; }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = object.get();
  raw->slot_ = objects_.size();
  objects_.push_back(std::move(object));
  roots_.push_back(&raw->transform());
  HierarchyChanged();
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

void Scene::RemoveRoot(Transform* root) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
  HierarchyChanged();
}

GameObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Transform* root : roots_) {
    if (root->gameObject().name() != rootName) continue;
    if (slash == std::string_view::npos) return &root->gameObject();
    if (Transform* found = root->Find(path.substr(slash + 1))) return &found->gameObject();
  }
  return nullptr;
}

void Scene::OnComponentAttached(Component& component) {
  HierarchyChanged();
  if (!isLive()) return;
  component.behaviourSlot_ = behaviours_.size();
  behaviours_.push_back(&component);
  Wake(component);
}

void Scene::Wake(Component& component) {
  GameObject& owner = component.gameObject();
  if (!isLive() || component.isDestroying() || !owner.activeInHierarchy()) return;
  startsDue_ = true;  // it, or a component waiting for Start, may be able to start now
  if (!component.awoken_) {
    component.awoken_ = true;
    component.Awake();
    component.pendingSlot_ = pendingStart_.size();
    pendingStart_.push_back(&component);
  }
  // Awake may have switched the object or the component off again.
  if (component.enabled_ && owner.activeInHierarchy() && !component.isDestroying() &&
      !component.enabledCalled_) {
    component.enabledCalled_ = true;
    component.OnEnable();
  }
}

void Scene::Sleep(Component& component) {
  if (!component.enabledCalled_) return;
  component.enabledCalled_ = false;
  component.OnDisable();
}

void Scene::OnActivationChanged(const std::vector<GameObject*>& changed) {
  HierarchyChanged();
  TickingChanged();
  if (!isLive()) return;
  for (GameObject* object : changed) {
    // Each object's components are walked by index: a hook may add components.
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      Component& component = *object->components_[i];
      if (object->activeInHierarchy()) {
        Wake(component);
      } else {
        Sleep(component);
      }
    }
  }
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->isDestroying() || object->scene() != this) return;
  std::vector<GameObject*> tree;
  CollectTree(*object, tree);
  for (GameObject* member : tree) {
    member->MarkDestroying();
    for (auto& component : member->components_) {
      component->MarkDestroying();
      routines_.StopOwnedBy(*component);
    }
  }
  object->transform().DetachFromParent();
  HierarchyChanged();
  TickingChanged();
  if (isLive()) {
    destroyedTrees_.push_back(object);
  } else {
    FreeObjectTree(object);
  }
}

void Scene::Destroy(Component* component) {
  if (!component || component->isDestroying() || component->scene() != this) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Warning("Destroy: the Transform of '" + component->gameObject().name() +
                 "' cannot be removed; destroy the object instead");
    return;
  }
  component->MarkDestroying();
  HierarchyChanged();
  TickingChanged();
  routines_.StopOwnedBy(*component);
  destroyedComponents_.push_back(component);
  if (!isLive()) FreeDestroyed();
}

void Destroy(GameObject* object) {
  if (object && object->scene()) object->scene()->Destroy(object);
}

void Destroy(Component* component) {
  if (component && component->scene()) component->scene()->Destroy(component);
}

void Scene::RunHooks(FrameHook which, void (Component::*hook)()) {
  // Components created during the pass wait for the next frame (the size is taken up front).
  const std::size_t count = behaviours_.size();
  const std::uint8_t bit = HookBit(which);
  HookList& list = ticking_[static_cast<std::size_t>(which)];
  if (list.stale) RefreshTicking();
  // While nothing changes, the list is exactly who the full check would pick. Once a hook
  // changes something, the rest of the pass checks each component as it comes to it.
  const std::uint64_t changes = tickingChanges_;
  for (Component* component : list.components) {
    (component->*hook)();
    // A type without this hook has just said so: leave it out from the next pass on.
    if (component->idleHooks_ & bit) list.stale = true;
    if (tickingChanges_ != changes) {
      RunHooksFrom(component->behaviourSlot_ + 1, count, which, hook);
      return;
    }
  }
}

void Scene::RefreshTicking() {
  // Whatever makes one list stale (a start, an activation, an enable, a destroy) makes all of
  // them so, and each would walk every behaviour: one walk refills every stale list instead.
  std::uint8_t staleHooks = 0;
  for (std::size_t h = 0; h < std::size(ticking_); ++h) {
    if (!ticking_[h].stale) continue;
    staleHooks |= HookBit(static_cast<FrameHook>(h));
    ticking_[h].components.clear();
  }
  for (Component* component : behaviours_) {
    if (!component || !component->started_) continue;
    const std::uint8_t wanted = staleHooks & static_cast<std::uint8_t>(~component->idleHooks_);
    if (!wanted || !component->isActiveAndEnabled()) continue;
    for (std::size_t h = 0; h < std::size(ticking_); ++h) {
      if (wanted & HookBit(static_cast<FrameHook>(h))) ticking_[h].components.push_back(component);
    }
  }
  for (HookList& list : ticking_) list.stale = false;
}

void Scene::RunHooksFrom(std::size_t first, std::size_t end, FrameHook which, void (Component::*hook)()) {
  const std::uint8_t bit = HookBit(which);
  for (std::size_t i = first; i < end && i < behaviours_.size(); ++i) {
    Component* component = behaviours_[i];
    if (!component || !component->started_ || (component->idleHooks_ & bit) || !component->isActiveAndEnabled()) {
      continue;
    }
    (component->*hook)();
  }
}

void Scene::RunStarts() {
  // Waiting components start only once active and enabled, and each way there goes through
  // Wake; with no Wake since the last pass, every one still waiting would wait again.
  if (!startsDue_ || pendingStart_.empty()) return;
  startsDue_ = false;
  std::vector<Component*> pending;
  pending.swap(pendingStart_);
  std::vector<Component*> stillWaiting;
  for (Component* component : pending) {
    if (!component) continue;
    if (component->isDestroying()) continue;
    if (!component->isActiveAndEnabled()) {
      stillWaiting.push_back(component);
      continue;
    }
    component->started_ = true;
    TickingChanged();
    component->Start();
  }
  // Components woken during these Starts were appended to pendingStart_; keep them after.
  stillWaiting.insert(stillWaiting.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_.swap(stillWaiting);
  ReindexPending();
}

void Scene::RunFixedUpdate() { RunHooks(FrameHook::FixedUpdate, &Component::FixedUpdate); }
void Scene::RunUpdate() { RunHooks(FrameHook::Update, &Component::Update); }
void Scene::RunLateUpdate() { RunHooks(FrameHook::LateUpdate, &Component::LateUpdate); }

void Scene::FreeObjectTree(GameObject* root) {
  std::vector<GameObject*> tree;
  CollectTree(*root, tree);
  if (isLive()) {
    for (GameObject* member : tree) {
      for (auto& component : member->components_) Sleep(*component);
    }
    for (GameObject* member : tree) {
      for (auto& component : member->components_) {
        if (component->awoken_) component->OnDestroy();
      }
    }
  }
  for (GameObject* member : tree) {
    for (auto& component : member->components_) Unlist(*component);
  }
  // Free children before parents; swap-remove each from the object list by its slot.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* member = *it;
    const std::size_t slot = member->slot_;
    std::unique_ptr<GameObject> doomed = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
    doomed.reset();
  }
}

void Scene::FreeDestroyed() {
  // Hooks may destroy more; keep going until nothing is left.
  while (!destroyedTrees_.empty() || !destroyedComponents_.empty()) {
    std::vector<Component*> components;
    components.swap(destroyedComponents_);
    for (Component* component : components) {
      GameObject& owner = component->gameObject();
      if (owner.isDestroying()) continue;  // freed with its object below
      if (isLive()) {
        Sleep(*component);
        if (component->awoken_) component->OnDestroy();
      }
      Unlist(*component);
      auto& list = owner.components_;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [component](const auto& held) { return held.get() == component; }),
                 list.end());
    }
    std::vector<GameObject*> trees;
    trees.swap(destroyedTrees_);
    for (GameObject* root : trees) FreeObjectTree(root);
  }
  CompactBehaviours();
}

void Scene::Unlist(Component& component) {
  if (!isLive()) return;
  TickingChanged();
  if (component.behaviourSlot_ < behaviours_.size() && behaviours_[component.behaviourSlot_] == &component) {
    behaviours_[component.behaviourSlot_] = nullptr;
  }
  const std::size_t slot = component.pendingSlot_;
  if (!component.started_ && slot < pendingStart_.size() && pendingStart_[slot] == &component) {
    pendingStart_[slot] = nullptr;
  }
  behavioursHaveHoles_ = true;
}

void Scene::CompactBehaviours() {
  if (!behavioursHaveHoles_) return;
  std::size_t kept = 0;
  for (Component* component : behaviours_) {
    if (!component) continue;
    component->behaviourSlot_ = kept;
    behaviours_[kept++] = component;
  }
  behaviours_.resize(kept);
  pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
  ReindexPending();
  behavioursHaveHoles_ = false;
}

void Scene::ReindexPending() {
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    if (pendingStart_[i]) pendingStart_[i]->pendingSlot_ = i;
  }
}

}  // namespace engine
