/*
 * Hands registration to each type's own RegisterType, GameManager before RotatorCamera.
 */
#include "game/core/CoreComponents.h"

#include "game/core/GameManager.h"
#include "game/core/RotatorCamera.h"

void RegisterCoreComponents() {
  GameManager::RegisterType();
  RotatorCamera::RegisterType();
}
