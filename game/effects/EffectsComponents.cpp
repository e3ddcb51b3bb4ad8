/*
 * Registers the three component types through each one's own RegisterType, starting with
 * AudioManager.
 */
#include "game/effects/EffectsComponents.h"

#include "game/effects/AudioManager.h"
#include "game/effects/ParticleManager.h"
#include "game/effects/VibrateController.h"

void RegisterEffectsComponents() {
  AudioManager::RegisterType();
  ParticleManager::RegisterType();
  VibrateController::RegisterType();
}
