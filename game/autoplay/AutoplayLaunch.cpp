#include "game/autoplay/AutoplayLaunch.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/app/CommandLine.h"
#include "engine/app/headless/HeadlessApp.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/level/MapFile.h"

std::string ConfigureGame(engine::HeadlessApp& app, const engine::CommandLine& line) {
  if (!line.level) return {};
  const long map = *line.level;
  if (map < 1 || map > Const::TOTAL_LEVEL) {
    return "--level: there is no map " + std::to_string(map) + "; maps run from 1 to " +
           std::to_string(Const::TOTAL_LEVEL);
  }
  // The map files sit in the data folder under the asset root ("/Map/default/7.txt").
  const std::filesystem::path file = app.config().assetRoot / "Data" / MapPath(static_cast<int>(map)).substr(1);
  if (!std::filesystem::is_regular_file(file)) {
    return "--level: map " + std::to_string(map) + " is not in the assets (" + file.string() + " is missing)";
  }
  const std::vector<GameManager*> managers = app.scene().FindObjectsOfType<GameManager>();
  if (managers.empty()) return "--level: the start scene has no game manager to hand the map to";
  managers.front()->isTesting = true;
  managers.front()->levelTesting = static_cast<std::int32_t>(map);
  return {};
}

int RunAutoplay(engine::HeadlessApp& app, const engine::CommandLine& line) {
  AutoplayOptions options;
  options.boards = line.autoplay.value_or(1);
  options.blunder = line.blunder;
  const std::optional<AutoplayMode> mode = AutoPlayer::ModeFromName(line.mode);
  if (!mode) {
    std::fprintf(stderr, "autoplay: '%s' is not a mode the player knows\n", line.mode.c_str());
    return 2;
  }
  options.mode = *mode;
  AutoplayReport report(std::cout);
  AutoPlayer player(app, options, report);
  if (player.Run()) return 0;
  std::fprintf(stderr, "autoplay: %s\n", player.failure().c_str());
  return 1;
}
