// The map reader on any text: parsed, its template table registered, and its first objects
// built from the shipped templates into a scene of their own, where their ropes take two
// physics steps. Whatever the text, nothing crashes, a placed object holds the map's values in
// scene units, and no rope holds more than its cap of points.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/asset/AssetStore.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RopeSimulation.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameComponents.h"
#include "game/level/MapFile.h"
#include "game/level/MapPlacement.h"
#include "game/level/TemplateTable.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Enough to build a board beside some scenery; a map of a thousand boards shows nothing more.
constexpr std::size_t kObjectsBuilt = 4;

// The shipped assets, indexed once for the whole run.
engine::AssetStore& Assets() {
  static engine::AssetStore store(SJ_FUZZ_ASSETS);
  return store;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  engine::AssetStore::SetMain(&Assets());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ForgetTheLogAtTheEnd forget;
  std::string error;
  std::optional<LevelControllerEnvironment> map = ParseMap(fuzz::Text(data, size), &error, "fuzz.txt");
  if (!map) {
    fuzz::Require(!error.empty(), "a refused map says why");
    return 0;
  }
  fuzz::Require(map->objs.size() <= kMaxMapObjects, "a map holds at most its stated number of objects");
  RegisterTemplates(*map);

  // A dormant scene: nothing wakes, so only the map's own values decide what happens.
  engine::Scene scene(engine::Scene::Kind::Dormant);
  engine::GameObject* holder = scene.CreateObject("Environment");
  for (std::size_t i = 0; i < map->objs.size() && i < kObjectsBuilt; ++i) {
    E_Object& entry = map->objs[i];
    const E_Object written = entry;
    engine::GameObject* placed = PlaceObject(entry, *map, holder->transform());
    if (!placed) continue;
    fuzz::Require(placed->transform().localPosition() == written.p / 1000.0f, "a placed object is at p / 1000");
    fuzz::Require(placed->transform().localScale() == written.s / 1000.0f, "a placed object has scale s / 1000");
  }
  engine::Physics::StepRopes(scene, 0.02f);
  engine::Physics::StepRopes(scene, 0.02f);
  for (const engine::RopeSimulation* rope : scene.FindObjectsOfType<engine::RopeSimulation>()) {
    fuzz::Require(rope->points().size() <= engine::RopeSimulation::kMaxPoints, "a rope holds at most its cap");
  }
  return 0;
}
