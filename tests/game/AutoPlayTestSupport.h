#pragma once
// The built-in player on the fixture game: runs it with chosen options and reads back the JSON
// lines it printed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/AutoplayReport.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {

class AutoPlayFixture : public GameFixture {
 protected:
  static GameManager* gm() { return GameManager::Instance(); }
  static UIManager* ui() { return UIManager::Instance(); }

  // Plays with `options`; the board lines land in `boards`, the last line in `summary`.
  bool Play(const AutoplayOptions& options) {
    std::ostringstream out;
    AutoplayReport report(out);
    AutoPlayer player(*app, options, report);
    const bool ok = app->Drive(player) == 0;
    failure = player.failure();
    boards.clear();
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
      const nlohmann::json entry = nlohmann::json::parse(line);
      if (entry.contains("summary")) {
        summary = entry;
      } else {
        boards.push_back(entry);
      }
    }
    return ok;
  }

  static AutoplayOptions Options(AutoplayMode mode, long count, bool blunder = false) {
    AutoplayOptions options;
    options.mode = mode;
    options.boards = count;
    options.blunder = blunder;
    return options;
  }

  std::vector<nlohmann::json> boards;
  nlohmann::json summary;
  std::string failure;
};

}  // namespace game_test
