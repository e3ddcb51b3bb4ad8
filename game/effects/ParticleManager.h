#pragma once
// Short particle effects: a copy of the template "Prefabs/VFX/<name>" shown at a place for a
// while and then destroyed. Every call makes its own copy, so several effects can overlap.
//
//   ParticleManager::Instance()->StartParticle("Plug", pos, rot, 1.2f);
//
// The copy is moved to its place the moment it is made, and any particle system that started
// playing on wake is restarted there, so nothing flies off from the template's own placement.
// Its time runs on the game clock (an effect stays while the time scale is 0) and counts from
// one physics step after it was placed. A missing template logs a warning and shows nothing.
// A game that draws no frames (headless) shows no effects: it neither loads nor makes them.
// Effects still showing when the manager goes away go with it.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/util/SingletonComponent.h"

class ParticleManager : public SingletonComponent<ParticleManager> {
 public:
  SJ_COMPONENT(ParticleManager);

  using ObjectAction = std::function<void(engine::GameObject*)>;

  // The plug effects ("Unplug", "Plug"): above the plug, turned a quarter about x, for 1.2 s.
  static constexpr const char* UNPLUG_EFFECT = "Unplug";  // a plug pressed out of its socket
  static constexpr const char* PLUG_EFFECT = "Plug";      // a plug seated in a socket
  static constexpr float PLUG_EFFECT_TIME = 1.2f;
  static engine::Vec3 PlugEffectPosition(engine::Vec3 plugWorldPosition);
  static engine::Quat PlugEffectRotation();
  // A set's burst when it connects, above its instrument; the confetti of a solved board, above
  // the board's middle. Both fly up (UpwardRotation) and are gone well before the result screen.
  static constexpr const char* CONNECT_EFFECT = "Connect";
  static constexpr float CONNECT_EFFECT_TIME = 1.2f;
  static constexpr const char* SOLVED_EFFECT = "Solved";
  static constexpr float SOLVED_EFFECT_TIME = 1.5f;
  static engine::Quat UpwardRotation();

  // Shows effect `obj` at world `pos` with world rotation `rot` for `time` game seconds
  // (none when `time` is not positive); returns at once.
  void StartParticle(std::string obj, engine::Vec3 pos, engine::Quat rot, float time);
  engine::StagedRoutine _StartParticle(std::string obj, engine::Vec3 pos, engine::Quat rot, float time);
  // Loads the template at `path`, copies it under `parent` (the scene's top when none) and
  // hands the copy, or none, to `act`.
  engine::StagedRoutine LoadParticle(std::string path, ObjectAction act, engine::Transform* parent);

  // Effects showing now.
  int activeCount() const;

 protected:
  void OnDestroy() override;

 private:
  static void Place(engine::GameObject& effect, engine::Vec3 pos, engine::Quat rot);

  std::vector<engine::Ref<engine::GameObject>> live_;
};
