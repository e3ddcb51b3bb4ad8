/*
 * Builds a PlayerState either from the store's rows or from a state dump, and turns one back into
 * dump form. Both readers start from a fresh player and overwrite only what they can read, so a
 * missing or unreadable value keeps its default while a line about it goes into `problems`. The
 * record takes the same path in both: its JSON text goes through ReadRecord, which checks each
 * member with Member. Nothing is thrown for bad data, so callers have to look at `problems` before
 * they rely on the values.
 */
#include "tests/reliability/PlayerState.h"

#include <sstream>

namespace reliability {
namespace {

using nlohmann::json;

// Reads one member of the record text as the game writes it: present and of its type.
template <class T>
void Member(const json& object, const char* name, T& out, std::vector<std::string>& problems) {
  const auto found = object.find(name);
  if (found == object.end()) {
    problems.push_back(std::string("the record has no \"") + name + "\"");
    return;
  }
  // The type of the field decides what is accepted. A bool or integer field takes just that JSON
  // type, so money of 12.5 is a problem and stays at 100, while a double field takes any number,
  // so a best time written as 2 is fine.
  const bool fits = std::is_same_v<T, bool>           ? found->is_boolean()
                    : std::is_same_v<T, std::int64_t> ? found->is_number_integer()
                                                      : found->is_number();
  if (!fits) {
    problems.push_back(std::string("the record's \"") + name + "\" is " + found->dump());
    return;
  }
  out = found->get<T>();
}

void ReadRecord(const std::string& text, PlayerState& state) {
  // With exceptions off, text that does not parse gives a discarded value. That is not an object
  // either, so the one test below catches broken JSON as well as valid JSON of another kind, such
  // as an array.
  const json object = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!object.is_object()) {
    state.problems.push_back("the record is not a JSON object: " + text.substr(0, 200));
    return;
  }
  // Each member is read whether or not an earlier one failed, so one bad record can give several
  // problems and still fill the members that are sound.
  Member(object, "sound", state.record.sound, state.problems);
  Member(object, "vibrate", state.record.vibrate, state.problems);
  Member(object, "BGM", state.record.BGM, state.problems);
  Member(object, "tutorial", state.record.tutorial, state.problems);
  Member(object, "money", state.record.money, state.problems);
  Member(object, "latestLevel", state.record.latestLevel, state.problems);
  Member(object, "unlockableInstrument", state.record.unlockableInstrument, state.problems);
  Member(object, "bestTime", state.record.bestTime, state.problems);
  Member(object, "bestBoard", state.record.bestBoard, state.problems);
}

// An integer skin entry; absent keeps `out`.
void SkinEntry(const StoreFile& store, const std::string& key, std::int64_t& out, std::vector<std::string>& problems) {
  const auto found = store.rows.find(key);
  if (found == store.rows.end()) return;
  // get_if gives null when the row holds another type than an integer. The entry then keeps the
  // caller's default and is reported.
  if (const auto* number = std::get_if<std::int64_t>(&found->second)) {
    out = *number;
  } else {
    problems.push_back("\"" + key + "\" is not stored as an integer");
  }
}

// The keys must stay the same as those ReadRecord asks for, or a state would not survive the way
// through ToDumpJson and FromDump. A new record field needs a line in both.
json RecordJson(const PlayerRecord& record) {
  return {{"BGM", record.BGM},
          {"bestBoard", record.bestBoard},
          {"bestTime", record.bestTime},
          {"latestLevel", record.latestLevel},
          {"money", record.money},
          {"sound", record.sound},
          {"tutorial", record.tutorial},
          {"unlockableInstrument", record.unlockableInstrument},
          {"vibrate", record.vibrate}};
}

}  // namespace

PlayerState::PlayerState() {
  // The header initialises all the flags to false, so this leaves exactly column 0 of each kind
  // owned.
  for (auto& row : skinBought) row[0] = true;
}

PlayerState PlayerState::FromStore(const StoreFile& store) {
  PlayerState state;
  for (const auto& [key, value] : store.rows) {
    // The game puts a record it cannot read aside under this key: it must never have to.
    if (key.rfind("_data.corrupt", 0) == 0) state.problems.push_back("the store holds a record put aside as \"" + key + "\"");
  }
  if (const auto found = store.rows.find("_data"); found != store.rows.end()) {
    // Set before the text is looked at: `stored` tells that a record row exists, even if it turns
    // out to be unreadable.
    state.stored = true;
    if (const auto* text = std::get_if<std::string>(&found->second)) {
      ReadRecord(*text, state);
    } else {
      state.problems.push_back("\"_data\" is not stored as text");
    }
  }
  for (int kind = 0; kind < kSkinKinds; ++kind) {
    for (int column = 0; column < kSkinColumns; ++column) {
      // Kind and column are joined without a separator. This is unambiguous while both stay below
      // 10, as they do with 3 kinds and 6 columns.
      const std::string key = "SaveSkinBought" + std::to_string(kind) + std::to_string(column);
      // The default stands when the row is absent, so an unsaved free skin counts as owned and
      // other unsaved skins do not.
      std::int64_t bought = column == 0 ? 1 : 0;
      SkinEntry(store, key, bought, state.problems);
      if (bought != 0 && bought != 1) state.problems.push_back("\"" + key + "\" holds " + std::to_string(bought));
      // Only 1 counts as bought. A 7 is reported on the line above and then taken as not bought.
      state.skinBought[kind][column] = bought == 1;
    }
    SkinEntry(store, "SaveSkinUsed" + std::to_string(kind), state.skinUsed[kind], state.problems);
    SkinEntry(store, "SaveTotalSkin" + std::to_string(kind), state.totalSkin[kind], state.problems);
  }
  return state;
}

PlayerState PlayerState::FromDump(const json& store) {
  PlayerState state;
  try {
    // at() throws when a key is absent, an array is too short or the value has the wrong shape.
    // The catch below turns that into one problem, and what was read up to then stays in the
    // state.
    const json& record = store.at("record");
    if (record.is_object()) {
      state.stored = true;
      // The object is written back to text so that ReadRecord can apply the same checks as to a
      // stored row.
      ReadRecord(record.dump(), state);
    } else if (!record.is_null()) {
      state.stored = true;
      state.problems.push_back("the game could not read its stored record: " + record.dump().substr(0, 200));
    }
    for (int kind = 0; kind < kSkinKinds; ++kind) {
      for (int column = 0; column < kSkinColumns; ++column) {
        state.skinBought[kind][column] = store.at("skinBought").at(kind).at(column).get<bool>();
      }
      state.skinUsed[kind] = store.at("skinUsed").at(kind).get<std::int64_t>();
      state.totalSkin[kind] = store.at("totalSkin").at(kind).get<std::int64_t>();
    }
  } catch (const json::exception& error) {
    state.problems.push_back(std::string("the dump's store part does not read: ") + error.what());
  }
  return state;
}

json PlayerState::ToDumpJson() const {
  // A state without a stored record gives null rather than the default values, and FromDump reads
  // null back as not stored. `problems` is not part of the dump.
  return {{"record", stored ? RecordJson(record) : json(nullptr)},
          {"skinBought", skinBought},
          {"skinUsed", skinUsed},
          {"totalSkin", totalSkin}};
}

std::string PlayerState::Summary() const {
  std::ostringstream text;
  text << "level " << record.latestLevel << ", " << record.money << " coins, instruments "
       << record.unlockableInstrument << ", skins bought [" << totalSkin[0] << ", " << totalSkin[1] << ", "
       << totalSkin[2] << "], in use [" << skinUsed[0] << ", " << skinUsed[1] << ", " << skinUsed[2] << "]";
  // The values printed before this are then the defaults, such as level 1 and 100 coins.
  if (!stored) text << " (nothing stored)";
  return text.str();
}

}  // namespace reliability
