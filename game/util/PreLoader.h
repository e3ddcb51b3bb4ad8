#pragma once
// Loads object templates and audio clips without stalling the frame. Each loader returns a
// routine that does nothing until it is run; run it with StartRoutine, or await it inside a
// routine of your own to go on only once the callback has run:
//
//   co_await PreLoader::Load("Prefabs/UI/Result", [this](engine::GameObject* screen) { ... },
//                            &canvas->transform(), false);
//
// The routine starts an asynchronous load, polls it once per physics step (so it stands still
// while the time scale is 0), copies the template when asked to and hands the result to the
// callback exactly once, one physics step after the load is first seen done. A missing path,
// or an asset of another kind at the path, logs "This Path: <path> may not be found, therefore
// return null" as a warning and hands over nothing. A copy keeps the template's local placement
// relative to its parent and its own active state until the callback has returned; the forms
// with `active` set it afterwards.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/GameObject.h"

class PreLoader {
 public:
  PreLoader() = delete;

  using ObjectAction = std::function<void(engine::GameObject*)>;
  using ClipAction = std::function<void(std::shared_ptr<engine::AudioClip>)>;

  // A copy of the template at the top of the scene, or under `parent`.
  static engine::StagedRoutine Load(std::string path, ObjectAction act);
  static engine::StagedRoutine Load(std::string path, ObjectAction act, engine::Transform* parent);
  static engine::StagedRoutine Load(std::string path, ObjectAction act, bool active);
  static engine::StagedRoutine Load(std::string path, ObjectAction act, engine::Transform* parent, bool active);
  // The template's own root: editing it changes every later copy.
  static engine::StagedRoutine LoadRaw(std::string path, ObjectAction act);
  static engine::StagedRoutine LoadAudio(std::string path, ClipAction act);

  // The component of type T on `obj`; none when it has none or there is no object.
  template <class T>
  static T* Get(const engine::GameObject* obj) {
    return obj ? obj->GetComponent<T>() : nullptr;
  }

 private:
  struct Placement {
    bool copy = true;
    bool underParent = false;
    engine::Ref<engine::Transform> parent;
    std::optional<bool> active;
  };
  static engine::StagedRoutine LoadObject(std::string path, ObjectAction act, Placement placement);
  static engine::StagedRoutine LoadClip(std::string path, ClipAction act);
  static void WarnNotFound(const std::string& path);
};
