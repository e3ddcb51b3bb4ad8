#pragma once
// The base of the game's managers: one instance of T that any code reaches with T::Instance().
//
//   class AudioManager : public SingletonComponent<AudioManager> { ... };
//   AudioManager* audio = AudioManager::Instance();   // none once the run is shutting down
//
// The instance is the first active T in the scene (depth-first over the roots); when there is
// none, an object "(singleton) <type name>" is made with a T on it. The type name is the one T
// is registered under in the field registry, else its C++ name.
//
// Once any T has been destroyed, Instance() hands out none for the rest of the run, so hooks
// that run while managers go away cannot bring a manager back. Unloading the whole scene (the
// end of the run: every root is on its way out at once) hands out none while it lasts but
// leaves the flag alone, so the next run's scene starts fresh. A test that destroys a manager
// and then builds a new application resets `applicationIsQuitting` itself.
//
// The game has a single scene, so "surviving scene changes" needs no marking here.
//
// Derived managers that override OnDestroy call SingletonComponent<T>::OnDestroy() from it.
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace singleton_detail {
// The registered name of the type, else its demangled C++ name.
std::string TypeName(std::type_index type);
// True while every object of the scene is on its way out (the scene is being unloaded).
bool IsClosing(const engine::Scene& scene);
}  // namespace singleton_detail

template <class T>
class SingletonComponent : public engine::Component {
 public:
  // Set once an instance of T has been destroyed during the run; from then on Instance() is none.
  static inline bool applicationIsQuitting = false;

  static T* Instance() {
    if (applicationIsQuitting) return nullptr;
    // Recursive: a T made here wakes at once, and its Awake may ask for the instance again.
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (T* kept = _instance.get()) return kept->isDestroying() ? nullptr : kept;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene || singleton_detail::IsClosing(*scene)) return nullptr;
    std::vector<T*> found = scene->FindObjectsOfType<T>();
    if (!found.empty()) {
      _instance = found.front();
      return found.front();
    }
    engine::GameObject* carrier = scene->CreateObject("(singleton) " + singleton_detail::TypeName(typeid(T)));
    T* made = carrier->AddComponent<T>();
    if (!_instance) _instance = made;
    return _instance.get();
  }

 protected:
  SingletonComponent() = default;

  void OnDestroy() override {
    engine::Scene* home = scene();
    if (home && singleton_detail::IsClosing(*home)) return;
    applicationIsQuitting = true;
  }

 private:
  static inline engine::Ref<T> _instance;
  static inline std::recursive_mutex _lock;
};
