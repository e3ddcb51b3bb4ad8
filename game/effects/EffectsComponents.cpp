#include "game/effects/EffectsComponents.h"

#include "game/effects/ParticleManager.h"
#include "game/effects/VibrateController.h"

void RegisterEffectsComponents() {
  ParticleManager::RegisterType();
  VibrateController::RegisterType();
}
