#pragma once
// Builds a level map under its own object, one object per physics step. The map's template
// table must already be registered; paths may carry the editor prefix "Assets/Resources/",
// which is removed. Nothing in the game's own flow starts it.
#include <cstdint>

#include "engine/routine/StagedRoutine.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldRegistry.h"
#include "game/level/LevelControllerEnvironment.h"

class MapController : public engine::Component {
 public:
  SJ_COMPONENT(MapController);

  std::int32_t level = 0;  // set in the editor; not read

  // For each entry in order: copy its template under this object and place it (MapPlacement.h),
  // then wait one physics step; an entry without a template is skipped without a wait. Takes
  // the map by value: the caller's record keeps its thousandths.
  engine::StagedRoutine _LoadMap(LevelControllerEnvironment map);
};
