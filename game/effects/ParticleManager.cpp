#include "game/effects/ParticleManager.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Scene.h"
#include "game/core/Const.h"
#include "game/util/PreLoader.h"

SJ_REGISTER_COMPONENT(ParticleManager, "ParticleManager") {}

engine::Vec3 ParticleManager::PlugEffectPosition(engine::Vec3 plugWorldPosition) {
  return plugWorldPosition + engine::Vec3(0, 0.5f, 0);
}

engine::Quat ParticleManager::PlugEffectRotation() { return engine::QuatFromEuler({90, 0, 0}); }

engine::Quat ParticleManager::UpwardRotation() { return engine::QuatFromEuler({-90, 0, 0}); }

void ParticleManager::StartParticle(std::string obj, engine::Vec3 pos, engine::Quat rot, float time) {
  // Nobody would see it: a game that draws no frames loads and makes no effect at all.
  if (!engine::ParticleSystem::Drawn()) return;
  StartRoutine(_StartParticle(std::move(obj), pos, rot, time));
}

engine::StagedRoutine ParticleManager::_StartParticle(std::string obj, engine::Vec3 pos, engine::Quat rot,
                                                      float time) {
  co_await engine::WaitForPhysicsStep{};
  engine::Ref<engine::GameObject> effect;
  engine::StagedRoutine load = LoadParticle(std::string(Const::PARTICLE_PATH) + obj,
                                            [&effect, pos, rot](engine::GameObject* made) {
                                              if (!made) return;
                                              Place(*made, pos, rot);
                                              effect = made;
                                            },
                                            nullptr);
  co_await load;
  if (!effect) co_return;
  live_.push_back(effect);
  co_await engine::WaitForPhysicsStep{};
  // Not positive, and NaN too, shows the effect for the shortest wait there is.
  const double seconds = time > 0 ? static_cast<double>(time) : 0.0;
  co_await engine::WaitForSeconds{seconds};
  std::erase(live_, effect);
  if (effect && !effect->isDestroying()) engine::Destroy(effect.get());
}

engine::StagedRoutine ParticleManager::LoadParticle(std::string path, ObjectAction act, engine::Transform* parent) {
  if (parent) return PreLoader::Load(std::move(path), std::move(act), parent);
  return PreLoader::Load(std::move(path), std::move(act));
}

int ParticleManager::activeCount() const {
  return static_cast<int>(std::count_if(live_.begin(), live_.end(), [](const engine::Ref<engine::GameObject>& effect) {
    return effect && !effect->isDestroying();
  }));
}

void ParticleManager::Place(engine::GameObject& effect, engine::Vec3 pos, engine::Quat rot) {
  effect.transform().SetPosition(pos);
  effect.transform().SetRotation(rot);
  // Particles born on wake came out at the template's placement: start those systems afresh.
  for (engine::ParticleSystem* system : effect.GetComponentsInChildren<engine::ParticleSystem>()) {
    if (!system->isEmitting()) continue;
    system->Clear();
    system->Play();
  }
}

void ParticleManager::OnDestroy() {
  // First, while the effects still stand: the base tells a lone manager's end from the scene's.
  SingletonComponent<ParticleManager>::OnDestroy();
  for (engine::Ref<engine::GameObject>& effect : live_) {
    if (effect && !effect->isDestroying()) engine::Destroy(effect.get());
  }
  live_.clear();
}
