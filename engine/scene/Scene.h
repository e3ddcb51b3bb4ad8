#pragma once
// A set of object trees. A live scene runs lifecycle hooks, routines and frame phases; a
// dormant scene only holds trees (a loaded template is one), so nothing in it wakes or runs.
//
// Destroy takes an object out of every query at once (it leaves its parent and is skipped by
// lookups), stops its routines, and frees it at the end of the frame in FreeDestroyed, after
// its OnDisable and OnDestroy hooks; Refs to it read as none from then on.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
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
    for (Transform* root : roots_) {
      if (T* found = root->gameObject().GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> found;
    for (Transform* root : roots_) {
      std::vector<T*> more = root->gameObject().GetComponentsInChildren<T>();
      found.insert(found.end(), more.begin(), more.end());
    }
    return found;
  }

  void Destroy(GameObject* object);
  void Destroy(Component* component);

  // Frame phases, called by the application in its documented order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FreeDestroyed();

  RoutineScheduler& routines() { return routines_; }

  // The application's live scene (null when none is running).
  static Scene* Current();
  static void SetCurrent(Scene* scene);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  void AddRoot(Transform* root) { roots_.push_back(root); }
  void RemoveRoot(Transform* root);
  void OnComponentAttached(Component& component);
  void Wake(Component& component);
  void Sleep(Component& component);
  void OnActivationChanged(const std::vector<GameObject*>& changed);
  void FreeObjectTree(GameObject* root);
  void RunHooks(void (Component::*hook)());
  void Unlist(Component& component);
  void CompactBehaviours();
  void ReindexPending();

  Kind kind_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> behaviours_;     // every component in creation order
  std::vector<Component*> pendingStart_;  // woken, Start not yet run
  std::vector<GameObject*> destroyedTrees_;
  std::vector<Component*> destroyedComponents_;
  bool behavioursHaveHoles_ = false;
  RoutineScheduler routines_;
};

// Destroys through the object's own scene.
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace engine
