/*
 * Gathers spawn point transforms when the component starts, by walking its own object's hierarchy.
 */
#include "game/level/E_SpawnPoints.h"

#include <string>

#include "engine/scene/GameObject.h"

SJ_REGISTER_COMPONENT(E_SpawnPoints, "E_SpawnPoints") { fields.Add("points", &E_SpawnPoints::points); }

void E_SpawnPoints::Start() {
  const std::string& ownName = gameObject().name();
  gameObject().VisitDepthFirst(false, [this, &ownName](const engine::GameObject& object) {
    // Names are compared, not objects, so a descendant that shares the owner's name is left out
    // too.
    if (object.name() != ownName) points.emplace_back(&object.transform());
    return true;
  });
}
