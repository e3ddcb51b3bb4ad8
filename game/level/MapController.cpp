/*
 * Places a map's objects from a routine that pauses for physics between one placed object and the
 * next.
 */
#include "game/level/MapController.h"

#include "engine/routine/Waits.h"
#include "game/level/MapPlacement.h"

SJ_REGISTER_COMPONENT(MapController, "MapController") { fields.Add("level", &MapController::level); }

engine::StagedRoutine MapController::_LoadMap(LevelControllerEnvironment map) {
  // The map is a parameter held in the routine's own frame, so entry stays valid across the waits.
  for (E_Object& entry : map.objs) {
    if (!PlaceObject(entry, map, transform(), MapPaths::StripEditorPrefix)) continue;
    co_await engine::WaitForPhysicsStep{};
  }
}
