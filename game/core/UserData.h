#pragma once
// The player record: settings, progress, coins and time-trial bests. It is stored whole, as
// one JSON object under the key "_data", members named and ordered as the fields below.
//
// A stored text that cannot be read, in whole or in part, never costs the player more than the
// unreadable part: the error is logged, the text is kept untouched under "_data.corrupt" (or
// "_data.corrupt2", "_data.corrupt3", ... when that key is taken by a different text) and
// every member that does read keeps its stored value; the rest start as in a new record.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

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
  static void KeepCorruptText(engine::SettingsStore& store, const std::string& text);
};
