/*
 * Forwards a component's requests to its owner and scene: enabling wakes or sleeps it in a live
 * scene, and routines go to the scene's runner with this component as owner.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

Scene* Component::scene() const { return owner_ ? owner_->scene() : nullptr; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene* home = scene();
  // Reported even when the scene is not live; only the wake or sleep below needs a live scene.
  if (home) home->TickingChanged();
  if (!home || !home->isLive() || isDestroying()) return;
  if (enabled) {
    home->Wake(*this);
  } else {
    home->Sleep(*this);
  }
}

// An override that calls this base version would mark its own hook as idle.
void Component::FixedUpdate() { idleHooks_ |= Scene::HookBit(Scene::FrameHook::FixedUpdate); }
void Component::Update() { idleHooks_ |= Scene::HookBit(Scene::FrameHook::Update); }
void Component::LateUpdate() { idleHooks_ |= Scene::HookBit(Scene::FrameHook::LateUpdate); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !isDestroying();
}

RoutineHandle Component::StartRoutine(StagedRoutine routine) {
  Scene* home = scene();
  // An empty handle means the routine was not started.
  if (!home || !home->isLive() || isDestroying() || owner_->isDestroying()) return {};
  return home->routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (Scene* home = scene()) home->routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (Scene* home = scene()) home->routines().StopOwnedBy(*this);
}

}  // namespace engine
