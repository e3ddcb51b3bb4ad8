#pragma once
// A set of object trees. A live scene runs lifecycle hooks, routines and frame phases; a
// dormant scene only holds trees (a loaded template is one), so nothing in it wakes or runs.
//
// Destroy takes an object out of every query at once (it leaves its parent and is skipped by
// lookups), stops its routines, and frees it at the end of the frame in FreeDestroyed, after
// its OnDisable and OnDestroy hooks; Refs to it read as none from then on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ComponentIndex.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Scene {
 public:
  enum class Kind { Live, Dormant };
  explicit Scene(Kind kind = Kind::Live);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  bool isLive() const { return kind_ == Kind::Live; }

  // A new active object with a Transform, last child of `parent` (or last root).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  const std::vector<Transform*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }

  // An object by its path of names from a root ("Canvas/Menu(Clone)/Play"), active or not.
  GameObject* Find(std::string_view path) const;

  // The first active component of type T, depth-first over the roots in order.
  template <class T>
  T* FindObjectOfType() const {
    const std::vector<const void*>& found = ObjectsOfType<T>();
    return found.empty() ? nullptr : Typed<T>(found.front());
  }
  // Every active component of type T, depth-first over the roots in order. The answer is
  // kept per type until the hierarchy next changes (see hierarchyVersion), so asking every
  // frame costs a copy, not a walk.
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    const std::vector<const void*>& cached = ObjectsOfType<T>();
    std::vector<T*> found;
    found.reserve(cached.size());
    for (const void* each : cached) found.push_back(Typed<T>(each));
    return found;
  }

  // Calls `visit` with every active component of type T, in FindObjectsOfType's order,
  // without copying the answer: for passes that run every frame (drawing). `visit` must not
  // change the hierarchy.
  template <class T, class Visit>
  void ForEachObjectOfType(Visit&& visit) const {
    for (const void* each : ObjectsOfType<T>()) visit(Typed<T>(each));
  }

  // Counts changes that can alter what a query finds: an object made, destroyed, activated,
  // deactivated, reparented or reordered, and a component added or destroyed. Enabling or
  // disabling a component leaves it: queries find disabled components too.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  void Destroy(GameObject* object);
  void Destroy(Component* component);

  // Frame phases, called by the application in its documented order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FreeDestroyed();

  RoutineScheduler& routines() { return routines_; }

  // The per-frame hooks, each with its own list of who it calls.
  enum class FrameHook : std::uint8_t { FixedUpdate, Update, LateUpdate };
  static constexpr std::uint8_t HookBit(FrameHook hook) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(hook));
  }

  // The application's live scene (null when none is running).
  static Scene* Current();
  static void SetCurrent(Scene* scene);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  void AddRoot(Transform* root) {
    roots_.push_back(root);
    HierarchyChanged();
  }
  void RemoveRoot(Transform* root);
  void OnComponentAttached(Component& component);
  void Wake(Component& component);
  void Sleep(Component& component);
  void OnActivationChanged(const std::vector<GameObject*>& changed);
  void FreeObjectTree(GameObject* root);
  void RunHooks(FrameHook which, void (Component::*hook)());
  void RunHooksFrom(std::size_t first, std::size_t end, FrameHook which, void (Component::*hook)());
  // Refills the stale hook lists from behaviours_.
  void RefreshTicking();
  // Something changed that can alter which components tick: a Start, an enable, an
  // activation, a destroy, a component unlisted.
  void TickingChanged() {
    for (HookList& list : ticking_) list.stale = true;
    ++tickingChanges_;
  }
  void Unlist(Component& component);
  void CompactBehaviours();
  void ReindexPending();
  void HierarchyChanged() { ++hierarchyVersion_; }

  template <class T>
  static T* Typed(const void* each) {
    return const_cast<T*>(static_cast<const T*>(each));
  }
  template <class T>
  const std::vector<const void*>& ObjectsOfType() const {
    return index_.Of<T>(roots_, hierarchyVersion_);
  }

  Kind kind_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> behaviours_;     // every component in creation order
  std::vector<Component*> pendingStart_;  // woken, Start not yet run
  // Per frame hook, the behaviours its pass calls (started, active and enabled, and whose type
  // overrides the hook), in creation order; rebuilt from behaviours_ when stale.
  struct HookList {
    std::vector<Component*> components;
    bool stale = true;
  };
  HookList ticking_[3];
  std::uint64_t tickingChanges_ = 0;
  std::vector<GameObject*> destroyedTrees_;
  std::vector<Component*> destroyedComponents_;
  bool behavioursHaveHoles_ = false;
  bool startsDue_ = false;  // something woke since RunStarts last looked
  std::uint64_t hierarchyVersion_ = 1;
  mutable ComponentIndex index_;
  RoutineScheduler routines_;
};

// Destroys through the object's own scene.
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace engine
