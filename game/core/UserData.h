#pragma once
// The player record: settings, progress, coins and time-trial bests. It is stored whole, as
// one JSON object under the key "_data", members named and ordered as the fields below.
//
// A stored text that cannot be read, in whole or in part, never costs the player more than the
// unreadable part: the error is logged, the text is kept untouched under "_data.corrupt" (or
// "_data.corrupt2", "_data.corrupt3", ... when that key is taken by a different value) and
// every member that does read keeps its stored value; the rest start as in a new record. A
// stored value that is not a text at all is kept aside the same way, with its own type.
//
// Numbers that read but lie outside the ranges below (a level of 0, negative coins) are brought
// to the nearest end of their range with a warning; the rest of the record is as stored.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/SettingsStore.h"
#include "game/core/Enums.h"

class UserData {
 public:
  static constexpr std::string_view KEY = "_data";
  static constexpr std::string_view CORRUPT_KEY = "_data.corrupt";

  bool sound = true;                  // sound effects on
  bool vibrate = true;                // haptics on
  bool BGM = true;                    // music on
  bool tutorial = true;               // the tutorial hint is still to be shown
  std::int32_t money = 100;           // coin balance
  std::int32_t latestLevel = 1;       // highest campaign level reached
  std::int32_t unlockableInstrument = 1;  // instrument kinds up to this value are available
  float bestTime = 0;                 // longest time-trial time, seconds
  float bestBoard = 0;                // most boards cleared in one time trial

  // The ranges the game keeps the numbers in. Levels go far beyond any played while a win on
  // top never overflows; coins likewise, so a payout added to the balance always fits. The
  // unlock counter starts at the fan, the first instrument of the table; the game counts it on
  // past the last one (one more every fifth level, every instrument then being available), so
  // its top is the same far bound as the level's.
  static constexpr std::int32_t MIN_LEVEL = 1;
  static constexpr std::int32_t MAX_LEVEL = 1'000'000;
  static constexpr std::int32_t MIN_MONEY = 0;
  static constexpr std::int32_t MAX_MONEY = 1'000'000'000;
  static constexpr std::int32_t MIN_INSTRUMENT = static_cast<std::int32_t>(INSTRUMENT::FAN);
  static constexpr std::int32_t MAX_INSTRUMENT = MAX_LEVEL;

  // `value` brought into lowest..highest; a change is logged as a warning naming `member`.
  static std::int32_t InRange(std::string_view member, std::int32_t value, std::int32_t lowest,
                              std::int32_t highest);
  // latestLevel, money and unlockableInstrument brought into their ranges. False when any was
  // outside.
  bool KeepInRange();

  // Writes the record under KEY and flushes the store to disk.
  void Save(engine::SettingsStore& store) const;
  // The stored record, or a new one when nothing is stored (which is not written back).
  static UserData Load(engine::SettingsStore& store);

  // The stored text of the record; floats are written in the shortest form that reads back
  // as the same 32-bit value.
  std::string ToJson() const;
  // Reads `text` into `out`. Missing members keep their values in `out`; so do members of the
  // wrong type, which are reported through the return value (false also for text that is not
  // a JSON object at all).
  static bool FromJson(std::string_view text, UserData& out);

  friend bool operator==(const UserData&, const UserData&) = default;

 private:
  static void KeepAside(engine::SettingsStore& store, const engine::SettingsValue& value);
};
