/*
 * Runs delayed actions as routines on a single carrier object. A request first makes sure that a
 * carrier exists, then starts a routine on it that waits, notes the first completion and calls the
 * action. The shared carrier reference is set both by CheckInit and by Awake, so a carrier placed
 * in a scene is used as well.
 */
#include "game/util/Chronos.h"

#include <cmath>

#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/util/MDL.h"

namespace {

engine::Ref<Chronos> carrierRef;

// A delay that is not a number would never come due; it counts as no delay.
double UsableDelay(float delay) { return std::isnan(delay) ? 0.0 : static_cast<double>(delay); }

}  // namespace

SJ_REGISTER_COMPONENT(Chronos, "Chronos") {}

Chronos* Chronos::instance() {
  Chronos* carrier = carrierRef.get();
  // A carrier already being destroyed counts as none, so the next request makes a fresh one.
  return carrier && !carrier->isDestroying() ? carrier : nullptr;
}

void Chronos::instance(Chronos* carrier) { carrierRef = carrier; }

void Chronos::CheckInit() {
  if (instance()) return;
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) {
    MDL::LogError("Chronos: there is no scene to run delayed actions in");
    return;
  }
  MDL::Log("Chronos usage detected!!");
  MDL::Log("Chronos Init...");
  // The engine has no hierarchy view to hide the carrier from; its name marks it as a utility.
  engine::GameObject* carrier = scene->CreateObject("[UTILITY]Chronos");
  // Registered here too, so the carrier can be used at once.
  instance(carrier->AddComponent<Chronos>());
}

void Chronos::Awake() {
  Chronos* current = instance();
  if (current && current != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance(this);
}

void Chronos::WaitOnSecond(Action act, float delay) {
  CheckInit();
  // Still none if there was no scene; the action is then dropped after the logged error.
  if (Chronos* carrier = instance()) carrier->StartRoutine(carrier->_WaitOnSecond(std::move(act), delay));
}

void Chronos::WaitOnRealtimeSecond(Action act, float delay) {
  CheckInit();
  if (Chronos* carrier = instance()) carrier->StartRoutine(carrier->_WaitOnRealtimeSecond(std::move(act), delay));
}

engine::StagedRoutine Chronos::_WaitOnSecond(Action act, float delay) {
  co_await engine::WaitForSeconds{UsableDelay(delay)};
  IsInitDone();
  // An empty action is waited for but not called.
  if (act) act();
}

engine::StagedRoutine Chronos::_WaitOnRealtimeSecond(Action act, float delay) {
  co_await engine::WaitForRealSeconds{UsableDelay(delay)};
  IsInitDone();
  if (act) act();
}

void Chronos::IsInitDone() {
  if (chronosInit) return;
  MDL::Log("Chronos Init Done!");
  chronosInit = true;
}
