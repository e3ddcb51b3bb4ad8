/*
 * Loads templates and clips in the background and hands the result to a callback. The public
 * object loaders only describe the wanted result as a Placement; LoadObject does the work for all
 * of them, and LoadClip does the same for audio. Both poll the request once per physics step, and
 * on failure they warn and call back with null.
 */
#include "game/util/PreLoader.h"

#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Scene.h"
#include "game/util/MDL.h"

namespace {

// A parent marked for destruction, itself or through its object, already counts as gone.
bool IsGone(const engine::Transform* parent) {
  return !parent || parent->isDestroying() || parent->gameObject().isDestroying();
}

}  // namespace

engine::StagedRoutine PreLoader::Load(std::string path, ObjectAction act) {
  return LoadObject(std::move(path), std::move(act), Placement{});
}

engine::StagedRoutine PreLoader::Load(std::string path, ObjectAction act, engine::Transform* parent) {
  // The wish for a parent is kept apart from the reference, which may be empty by the time the
  // load ends. A lost parent then gives null instead of a copy at the top of the scene.
  return LoadObject(std::move(path), std::move(act), Placement{true, true, parent, std::nullopt});
}

engine::StagedRoutine PreLoader::Load(std::string path, ObjectAction act, bool active) {
  return LoadObject(std::move(path), std::move(act), Placement{true, false, nullptr, active});
}

engine::StagedRoutine PreLoader::Load(std::string path, ObjectAction act, engine::Transform* parent, bool active) {
  return LoadObject(std::move(path), std::move(act), Placement{true, true, parent, active});
}

engine::StagedRoutine PreLoader::LoadRaw(std::string path, ObjectAction act) {
  return LoadObject(std::move(path), std::move(act), Placement{false, false, nullptr, std::nullopt});
}

engine::StagedRoutine PreLoader::LoadAudio(std::string path, ClipAction act) {
  return LoadClip(std::move(path), std::move(act));
}

void PreLoader::WarnNotFound(const std::string& path) {
  MDL::LogWarning("This Path: " + path + " may not be found, therefore return null");
}

engine::StagedRoutine PreLoader::LoadObject(std::string path, ObjectAction act, Placement placement) {
  std::shared_ptr<engine::Template> found;
  std::shared_ptr<engine::AssetRequest> request = engine::AssetStore::Main().LoadAsync<engine::Template>(path);
  for (;;) {
    // Noted before the wait but acted on after it: a load seen done at step 5 reaches the callback
    // at step 6.
    const bool finished = request->isDone();
    if (finished) found = request->As<engine::Template>();
    co_await engine::WaitForPhysicsStep{};
    if (finished) break;
  }

  engine::GameObject* result = nullptr;
  bool parentGone = false;
  if (found && found->root()) {
    if (!placement.copy) {
      // Handed out to be edited: it stays loaded, so the edits show in every later copy.
      found->KeepLoaded();
      result = found->root();
    } else if (placement.underParent) {
      // Read only now, since the parent may have been destroyed during the load.
      engine::Transform* parent = placement.parent.get();
      parentGone = IsGone(parent);
      if (!parentGone) result = engine::Instantiate(*found, parent);
    } else {
      result = engine::Instantiate(*found, nullptr, engine::Scene::Current());
    }
  }

  if (!result) {
    if (parentGone) {
      MDL::LogWarning("The parent for Path: " + path + " is gone, therefore return null");
    } else {
      WarnNotFound(path);
    }
    // The callback runs on failure too, so it must accept null.
    if (act) act(nullptr);
    co_return;
  }
  // The callback may destroy the copy; only a copy that is still there is switched.
  const engine::Ref<engine::GameObject> instance(result);
  if (act) act(result);
  // An unset `active` leaves the copy's state alone, and a template's own root is not switched.
  if (placement.copy && placement.active && instance && !instance->isDestroying()) {
    instance->SetActive(*placement.active);
  }
}

engine::StagedRoutine PreLoader::LoadClip(std::string path, ClipAction act) {
  std::shared_ptr<engine::AudioClip> found;
  std::shared_ptr<engine::AssetRequest> request = engine::AssetStore::Main().LoadAsync<engine::AudioClip>(path);
  for (;;) {
    const bool finished = request->isDone();
    if (finished) found = request->As<engine::AudioClip>();
    co_await engine::WaitForPhysicsStep{};
    if (finished) break;
  }
  // A clip that was not found is still handed over, as null, after the warning.
  if (!found) WarnNotFound(path);
  if (act) act(std::move(found));
}
