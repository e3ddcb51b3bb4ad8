/*
 * Gathers the type registrations of the level components into a single call.
 */
#include "game/level/LevelComponents.h"

#include "game/level/E_SpawnPoints.h"
#include "game/level/Floor.h"
#include "game/level/MapController.h"

void RegisterLevelComponents() {
  MapController::RegisterType();
  E_SpawnPoints::RegisterType();
  Floor::RegisterType();
}
