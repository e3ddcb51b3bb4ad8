#pragma once
// What the monkey checks in the game's state dumps, one dump at a time in the order they were
// taken (always with the finger up): no coins below 0; a board where every plug sits in a socket
// of its own and a socket marked taken holds a plug, and on a live board also every socket
// holding a plug is marked taken; a board being played has its plugs in place; the values the
// game shows agree with what it saved; the saved player never goes back; and the game never
// stuck with nothing to tap: not the input blocker up for more than `stuckSeconds` on end
// (watched frame by frame, as a check now and then would mostly catch the blocker of the tap
// just made), nor no button to press at every check for that long.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/PlayerState.h"

namespace reliability {

class ScreenWatch {
 public:
  explicit ScreenWatch(double stuckSeconds = 30) : stuckSeconds_(stuckSeconds) {}

  // Checks a dump taken `seconds` (real time) into the current run of the game.
  std::vector<std::string> Check(const nlohmann::json& dump, double seconds);
  // Whether the input blocker is up after a frame that ended `seconds` into the run.
  std::vector<std::string> Frame(bool blockerUp, double seconds);
  // The game was quit and started again on the same data: the clock starts anew, the saved
  // player carries on.
  void Restarted();

  // Every screen state (currState) seen, with the number of checks made in it, and every
  // screen shown.
  const std::map<std::string, long>& statesSeen() const { return states_; }
  const std::set<std::string>& screensSeen() const { return screens_; }
  // The saved player at the last check.
  const std::optional<PlayerState>& saved() const { return saved_; }

 private:
  // `live`: the board is being played.
  void CheckBoard(const nlohmann::json& board, bool live, std::vector<std::string>& problems) const;
  void CheckGameAgainstStore(const nlohmann::json& dump, std::vector<std::string>& problems) const;
  void CheckButtons(const nlohmann::json& ui, double seconds, std::vector<std::string>& problems);

  double stuckSeconds_;
  std::optional<PlayerState> saved_;
  std::optional<double> blockedSince_;     // the blocker is up since
  std::optional<double> buttonlessSince_;  // no button takes a tap since
  bool blockedReported_ = false;
  bool buttonlessReported_ = false;
  std::map<std::string, long> states_;
  std::set<std::string> screens_;
};

}  // namespace reliability
