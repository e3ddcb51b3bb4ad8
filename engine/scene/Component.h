#pragma once
// A behaviour attached to a GameObject. The scene calls its lifecycle hooks:
//   Awake      once, when its object is first active in a live scene (at creation or later)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update
//   FixedUpdate, Update, LateUpdate   every fixed step / frame while active and enabled
//   OnDisable  each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy  once, when its object (or the component) is freed, if Awake ran
// Routines started by a component belong to it and stop when it is destroyed.
#include <cstddef>
#include <cstdint>

#include "engine/routine/RoutineHandle.h"
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene* scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Runs `routine` at once up to its first wait; the scene resumes it from then on.
  // On an object that is destroyed or not in a live scene the routine is dropped unrun.
  RoutineHandle StartRoutine(StagedRoutine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame hooks a type leaves alone note so the first time they run; the scene then stops
  // calling them (most components only draw or hold data, yet every frame had three calls each).
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend std::uint32_t ComponentKind(const Component& component);

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  // Bits of Scene::FrameHook: the frame hooks this component's type does not override.
  std::uint8_t idleHooks_ = 0;
  // ComponentKind's number for this component's concrete class, plus one; 0 before it asks.
  mutable std::uint32_t kind_ = 0;
  std::size_t behaviourSlot_ = 0;  // index in the live scene's update list
  std::size_t pendingSlot_ = 0;    // index in the live scene's waiting-for-Start list
};

}  // namespace engine
