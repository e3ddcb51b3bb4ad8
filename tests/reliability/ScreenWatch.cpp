/*
 * Looks at one state dump after another and returns the problems found in each. Check hands the
 * parts of a dump to the button, board and store checks, and keeps the saved player so that the
 * next dump can be compared with it. Frame watches the input blocker separately, with a clock of
 * its own. Parts missing from a dump are skipped through At, so a dump without a board or a store
 * is no problem in itself. The times passed in must not run backwards unless Restarted is called
 * in between.
 */
#include "tests/reliability/ScreenWatch.h"

#include <map>

#include "tests/reliability/PlayerChecks.h"

namespace reliability {
namespace {

using nlohmann::json;

// A string comes without its JSON quotes; other values appear as JSON text.
std::string Text(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// A member of an object by reference (a null when there is none), so loops over it do not run
// over a copy that is gone.
const json& At(const json& object, const char* key) {
  // The null is static, so the reference returned stays valid after the call. Looping over a null
  // runs zero times and contains() on it is false, which is why callers can chain At without
  // testing each step.
  static const json none;
  if (!object.is_object()) return none;
  const auto found = object.find(key);
  return found != object.end() ? *found : none;
}

}  // namespace

std::vector<std::string> ScreenWatch::Check(const json& dump, double seconds) {
  std::vector<std::string> problems;
  if (!dump.is_object()) return {"the dump is not a JSON object"};
  const json& ui = At(dump, "ui");
  if (ui.is_object()) {
    ++states_[Text(ui.value("currState", json("?")))];
    for (const json& screen : At(ui, "screens")) screens_.insert(Text(screen));
    CheckButtons(ui, seconds, problems);
  }
  const json& game = At(dump, "gameManager");
  if (game.is_object()) {
    const json& properties = At(game, "properties");
    for (const char* name : {"Money", "TempMoney"}) {
      // The tests run in this order because reading an absent key from a const object is undefined
      // and get<double> throws on a value that is not a number.
      if (properties.contains(name) && properties[name].is_number() && properties[name].get<double>() < 0) {
        problems.push_back(std::string(name) + " is " + properties[name].dump());
      }
    }
  }
  if (const json& board = At(dump, "board"); board.is_object()) {
    // Without a game part or the property, At gives null, which is not equal to true, so the board
    // then counts as not live.
    CheckBoard(board, At(At(game, "properties"), "IsGameplay") == true, problems);
  }

  if (const json& store = At(dump, "store"); store.is_object()) {
    const PlayerState now = PlayerState::FromDump(store);
    for (const std::string& problem : CheckSaved(now)) problems.push_back("saved: " + problem);
    // The first dump with a store has nothing to be compared with.
    if (saved_) {
      for (const std::string& problem : CheckProgress(*saved_, now)) problems.push_back("saved: " + problem);
    }
    // Replaced only after the comparison, and even when problems were found. A loss is thus
    // reported once, at the dump where it shows, and later dumps are measured against the lower
    // state.
    saved_ = now;
    CheckGameAgainstStore(dump, problems);
  }
  return problems;
}

void ScreenWatch::CheckBoard(const json& board, bool live, std::vector<std::string>& problems) const {
  const json& plugs = At(board, "plugs");
  const json& sockets = At(board, "sockets");
  // A board still being built behind the loading screen has its plugs, not yet put in place.
  bool placed = true;
  for (const json& plug : plugs) {
    // Socket numbers start at 1, so a missing, non-integer or zero start socket marks the plug as
    // not placed. One such plug is enough to skip the socket checks for the whole board.
    if (!At(plug, "startSocket").is_number_integer() || At(plug, "startSocket").get<std::int64_t>() < 1) placed = false;
  }
  if (!placed) {
    if (live) problems.push_back("the board is played but its plugs were never put in their sockets");
    return;
  }
  std::map<std::int64_t, std::vector<std::int64_t>> plugsIn;  // socket number -> plug indexes
  for (const json& plug : plugs) {
    if (!plug.is_object()) continue;
    const json& socket = At(plug, "socket");
    // Valid numbers run from 1 to the number of sockets. With 12 sockets, 0 and 13 are both
    // reported, and that plug is left out of the map so it cannot make a socket look filled.
    if (!socket.is_number_integer() || socket.get<std::int64_t>() < 1 ||
        socket.get<std::int64_t>() > static_cast<std::int64_t>(sockets.size())) {
      problems.push_back("plug " + At(plug, "index").dump() + " is in socket " + socket.dump() + " of " +
                         std::to_string(sockets.size()));
      continue;
    }
    plugsIn[socket.get<std::int64_t>()].push_back(plug.value("index", std::int64_t{-1}));
  }
  for (const auto& [number, indexes] : plugsIn) {
    if (indexes.size() > 1) {
      std::string which;
      for (const std::int64_t index : indexes) which += " " + std::to_string(index);
      problems.push_back("socket " + std::to_string(number) + " holds plugs" + which);
    }
  }
  for (const json& socket : sockets) {
    if (!socket.is_object()) continue;
    // A socket without a number gets 0, which is never a key in plugsIn, so it is reported if it
    // says it is taken.
    const std::int64_t number = socket.value("number", std::int64_t{0});
    const bool occupied = socket.value("occupied", false);
    if (occupied && !plugsIn.contains(number)) {
      problems.push_back("socket " + std::to_string(number) + " says it is taken but holds no plug");
    }
    // A plug that was held when play stopped hovers over its socket, which counts as free until
    // the finger lets go during play; on a live board the finger is up at every check.
    if (live && !occupied && plugsIn.contains(number)) {
      problems.push_back("socket " + std::to_string(number) + " says it is free but holds a plug");
    }
  }
}

void ScreenWatch::CheckGameAgainstStore(const json& dump, std::vector<std::string>& problems) const {
  const json& game = At(dump, "gameManager");
  const json& store = At(dump, "store");
  // Without the game's values there is nothing to hold against the store.
  if (!game.is_object()) return;
  // The game reads what it saved while the loading screen is up.
  for (const json& screen : At(At(dump, "ui"), "screens")) {
    if (screen == "Loading") return;
  }
  // What the game shows was saved the moment it changed.
  const json& record = At(store, "record");
  const json& properties = At(game, "properties");
  const std::pair<const char*, const char*> shown[] = {{"Money", "money"},     {"LatestLevel", "latestLevel"},
                                                       {"BestTime", "bestTime"}, {"BestBoard", "bestBoard"},
                                                       {"Sound", "sound"},     {"Vibrate", "vibrate"},
                                                       {"BGM", "BGM"}};
  // The record is null for a player with nothing stored. The values are then not compared, but the
  // skin arrays below still are.
  if (record.is_object()) {
    for (const auto& [property, member] : shown) {
      if (properties.contains(property) && record.contains(member) && properties[property] != record[member]) {
        problems.push_back(std::string("the game has ") + property + " " + properties[property].dump() +
                           ", the saved record " + record[member].dump());
      }
    }
  }
  const json& fields = At(game, "fields");
  for (const char* skins : {"skinBought", "skinUsed", "totalSkin"}) {
    if (fields.contains(skins) && store.contains(skins) && fields[skins] != store[skins]) {
      problems.push_back(std::string("the game has ") + skins + " " + fields[skins].dump() + ", the store " +
                         store[skins].dump());
    }
  }
}

void ScreenWatch::CheckButtons(const json& ui, double seconds, std::vector<std::string>& problems) {
  // With the blocker up the buttons underneath say nothing; Frame watches the blocker.
  if (ui.value("inputBlocker", false)) return;
  for (const auto& [path, interactable] : At(ui, "buttons").items()) {
    // One button that takes a tap ends the stretch and allows a new report later.
    if (interactable == true) {
      buttonlessSince_.reset();
      buttonlessReported_ = false;
      return;
    }
  }
  // The clock starts at the first check that finds no button, so that check itself measures 0
  // seconds. With a limit of 30 and a start at 100, a check at 130 is still quiet and one at 131
  // reports, once for the whole stretch.
  if (!buttonlessSince_) buttonlessSince_ = seconds;
  if (!buttonlessReported_ && seconds - *buttonlessSince_ > stuckSeconds_) {
    buttonlessReported_ = true;
    std::string screens;
    for (const json& screen : At(ui, "screens")) screens += " " + Text(screen);
    problems.push_back("no button took a tap for " + std::to_string(seconds - *buttonlessSince_) + " s (state " +
                       Text(ui.value("currState", json("?"))) + ", screens" + screens + ")");
  }
}

std::vector<std::string> ScreenWatch::Frame(bool blockerUp, double seconds) {
  if (!blockerUp) {
    blockedSince_.reset();
    blockedReported_ = false;
    return {};
  }
  if (!blockedSince_) blockedSince_ = seconds;
  // The limit must be exceeded, not just reached, and a stretch already reported stays silent
  // until the blocker has been down for a frame.
  if (blockedReported_ || seconds - *blockedSince_ <= stuckSeconds_) return {};
  blockedReported_ = true;
  return {"the input blocker has been up for " + std::to_string(seconds - *blockedSince_) + " s"};
}

void ScreenWatch::Restarted() {
  // A mark from the old run would make no sense on the new clock: 2 seconds minus a mark of 500 is
  // negative, and a stuck screen would go unnoticed for minutes. `saved_` is kept on purpose, so
  // the first dump after the restart is still checked against the player before it.
  blockedSince_.reset();
  buttonlessSince_.reset();
  blockedReported_ = false;
  buttonlessReported_ = false;
}

}  // namespace reliability
