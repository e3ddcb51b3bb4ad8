/*
 * Checks a map number against the known range, then the file on disk, then the loaded scene, and
 * hands it to the first game manager found. The manager is changed only after the three checks
 * pass, so a refused flag leaves the scene as it was.
 */
#include "game/launch/LevelFlag.h"

#include <filesystem>
#include <vector>

#include "engine/app/Application.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/level/MapFile.h"

std::string ApplyLevelFlag(engine::Application& app, long map) {
  // Compared while still a long, so a huge number cannot wrap into the valid range when it is
  // narrowed to int below.
  if (map < 1 || map > Const::TOTAL_LEVEL) {
    return "--level: there is no map " + std::to_string(map) + "; maps run from 1 to " +
           std::to_string(Const::TOTAL_LEVEL);
  }
  // The map files sit in the data folder under the asset root ("/Map/default/7.txt").
  const std::filesystem::path file = app.config().assetRoot / "Data" / MapPath(static_cast<int>(map)).substr(1);
  // The path's leading slash was dropped above because joining an absolute path would replace the
  // asset root.
  if (!std::filesystem::is_regular_file(file)) {
    return "--level: map " + std::to_string(map) + " is not in the assets (" + file.string() + " is missing)";
  }
  const std::vector<GameManager*> managers = app.scene().FindObjectsOfType<GameManager>();
  if (managers.empty()) return "--level: the start scene has no game manager to hand the map to";
  managers.front()->isTesting = true;
  managers.front()->levelTesting = static_cast<std::int32_t>(map);
  return {};
}
