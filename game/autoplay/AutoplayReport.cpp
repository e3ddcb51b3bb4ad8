/*
 * Writes finished boards and the closing summary as JSON lines, and keeps a copy of each board.
 * The summary's counts come from those copies, and the player numbers its next board by how many
 * there are.
 */
#include "game/autoplay/AutoplayReport.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

namespace {

// Seconds to the millisecond: enough to read, and free of binary noise.
double Seconds(double value) { return std::round(value * 1000.0) / 1000.0; }

}  // namespace

void AutoplayReport::Board(const BoardRecord& record) {
  boards_.push_back(record);
  // ordered_json keeps the keys in the order they are set here, where plain json would sort them
  // by name.
  nlohmann::ordered_json line;
  line["board"] = record.board;
  line["mode"] = record.mode;
  line["level"] = record.level;
  line["map"] = record.map;
  line["moves"] = record.moves;
  line["least"] = record.least;
  line["won"] = record.won;
  line["coins"] = record.coins;
  // Rounded to three decimals: 12.3456 becomes 12.346.
  line["time"] = Seconds(record.time);
  line["instrument"] = record.instrument;
  out_ << line.dump() << std::endl;
}

void AutoplayReport::Summary(const SummaryRecord& record) {
  nlohmann::ordered_json line;
  line["summary"] = true;
  line["ok"] = record.ok;
  // The key is left out of a successful run's line.
  if (!record.ok) line["error"] = record.error;
  line["boards"] = static_cast<int>(boards_.size());
  line["won"] = won();
  line["lost"] = lost();
  line["coins"] = record.coins;
  line["latestLevel"] = record.latestLevel;
  if (record.timeTrial) {
    line["trialBoards"] = record.trialBoards;
    line["trialSeconds"] = Seconds(record.trialSeconds);
    line["trialCoins"] = record.trialCoins;
  }
  line["realSeconds"] = Seconds(record.realSeconds);
  line["gameSeconds"] = Seconds(record.gameSeconds);
  out_ << line.dump() << std::endl;
}

int AutoplayReport::won() const {
  return static_cast<int>(std::count_if(boards_.begin(), boards_.end(), [](const BoardRecord& b) { return b.won; }));
}

// Whatever was not won was lost: five boards with four won give 1.
int AutoplayReport::lost() const { return static_cast<int>(boards_.size()) - won(); }
