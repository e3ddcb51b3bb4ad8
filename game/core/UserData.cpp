/*
 * Turns the player record into JSON text and back, and guards the way in. Load takes the stored
 * value, lets FromJson fill a fresh record member by member, puts aside a value that did not read
 * in full, and finally clamps the numbers. Each ReadMember overload leaves its target alone on
 * failure, which is how defaults survive a damaged member. Load writes the store only to keep such
 * a value aside; the corrected record reaches it with the next Save.
 */
#include "game/core/UserData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/asset/JsonText.h"
#include "engine/base/FloatChars.h"
#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

using Json = nlohmann::ordered_json;

// The JSON writer keeps numbers as doubles. Hand it the double nearest to the float's shortest
// text, so "0.1" is written instead of "0.10000000149011612", unless that double does not
// round back to the same float; then the float's exact value.
double StoredFloat(float value) {
  // JSON has no infinity or NaN: the library writes them as null, which ReadMember would refuse as
  // a wrong type on the next load.
  if (!std::isfinite(value)) {
    engine::Log::Error("UserData: a best that is not a finite number is saved as 0");
    return 0.0;
  }
  std::array<char, 32> buffer{};
  const auto written = engine::ToChars(buffer.data(), buffer.data() + buffer.size(), value);
  double shortest = 0;
  const auto read = engine::FromChars(buffer.data(), written.ptr, shortest);
  // For 0.1f the text is "0.1"; the double read from it rounds back to 0.1f, so it is the one
  // stored. The cast checks exactly what a later load will do.
  if (read.ec == std::errc{} && static_cast<float>(shortest) == value) return shortest;
  return static_cast<double>(value);
}

// A missing member is a success that leaves `out` as it was, so a record saved before a member
// existed still loads. Types are not converted: 1 or "true" is refused for a boolean. The
// overloads below follow the same contract.
bool ReadMember(const nlohmann::json& object, const char* name, bool& out) {
  const auto it = object.find(name);
  if (it == object.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

bool ReadMember(const nlohmann::json& object, const char* name, std::int32_t& out) {
  const auto it = object.find(name);
  if (it == object.end()) return true;
  // Unsigned values are tested first and compared as 64-bit unsigned, since a very large one read
  // as a signed integer could turn negative and pass the range check.
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(value);
    return true;
  }
  // A number held as floating point, such as 5.0, is refused here rather than truncated.
  if (!it->is_number_integer()) return false;
  const auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  out = static_cast<std::int32_t>(value);
  return true;
}

bool ReadMember(const nlohmann::json& object, const char* name, float& out) {
  const auto it = object.find(name);
  if (it == object.end()) return true;
  if (!it->is_number()) return false;
  const auto value = it->get<double>();
  // Beyond half a float step above the largest float, the value would round to infinity.
  const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
  // The limit itself lies exactly halfway and ties round to even, here to infinity, hence >= and
  // not >. The check has to precede the cast, which could not be undone.
  if (!std::isfinite(value) || std::fabs(value) >= limit) return false;
  out = static_cast<float>(value);
  return true;
}

}  // namespace

std::string UserData::ToJson() const {
  // The ordered JSON type keeps members in the order they are assigned; the library's default type
  // would sort them by name.
  Json json = Json::object();
  json["sound"] = sound;
  json["vibrate"] = vibrate;
  json["BGM"] = BGM;
  json["tutorial"] = tutorial;
  json["money"] = money;
  json["latestLevel"] = latestLevel;
  json["unlockableInstrument"] = unlockableInstrument;
  json["bestTime"] = StoredFloat(bestTime);
  json["bestBoard"] = StoredFloat(bestBoard);
  return json.dump();
}

bool UserData::FromJson(std::string_view text, UserData& out) {
  const std::optional<nlohmann::json> document = engine::ReadJson(text);
  if (!document || !document->is_object()) return false;
  const nlohmann::json& json = *document;
  // Every member is tried, so one bad member does not cost the others.
  bool readable = ReadMember(json, "sound", out.sound);
  // The call stands to the left of && on purpose: with `readable` first, one failure would
  // short-circuit the reads that follow.
  readable = ReadMember(json, "vibrate", out.vibrate) && readable;
  readable = ReadMember(json, "BGM", out.BGM) && readable;
  readable = ReadMember(json, "tutorial", out.tutorial) && readable;
  readable = ReadMember(json, "money", out.money) && readable;
  readable = ReadMember(json, "latestLevel", out.latestLevel) && readable;
  readable = ReadMember(json, "unlockableInstrument", out.unlockableInstrument) && readable;
  readable = ReadMember(json, "bestTime", out.bestTime) && readable;
  readable = ReadMember(json, "bestBoard", out.bestBoard) && readable;
  return readable;
}

std::int32_t UserData::InRange(std::string_view member, std::int32_t value, std::int32_t lowest,
                               std::int32_t highest) {
  const std::int32_t kept = std::clamp(value, lowest, highest);
  // A level of 0 becomes 1 and is logged; a value already in range passes silently.
  if (kept != value) {
    engine::Log::Warning("UserData: " + std::string(member) + " " + std::to_string(value) + " is outside " +
                         std::to_string(lowest) + " to " + std::to_string(highest) + "; " + std::to_string(kept) +
                         " is used");
  }
  return kept;
}

bool UserData::KeepInRange() {
  const UserData before = *this;
  latestLevel = InRange("latestLevel", latestLevel, MIN_LEVEL, MAX_LEVEL);
  money = InRange("money", money, MIN_MONEY, MAX_MONEY);
  unlockableInstrument = InRange("unlockableInstrument", unlockableInstrument, MIN_INSTRUMENT, MAX_INSTRUMENT);
  return before == *this;
}

void UserData::Save(engine::SettingsStore& store) const {
  store.SetString(KEY, ToJson());
  store.Flush();
}

UserData UserData::Load(engine::SettingsStore& store) {
  UserData record;
  const std::optional<engine::SettingsValue> stored = store.GetValue(KEY);
  if (!stored) return record;
  const std::string* text = std::get_if<std::string>(&*stored);
  if (!text) {
    // Not a text at all (a number written under the key by something else): the next save
    // would replace it, so it is kept aside first, as it is.
    engine::Log::Error("UserData: the saved player record is not a text; the game starts with a new "
                       "record, and the saved value is kept aside");
    // Kept with its own type, so KeepAside takes the stored value and not a text.
    KeepAside(store, *stored);
    return record;
  }
  // An empty text counts as nothing stored: no error, and nothing is kept aside.
  if (text->empty()) return record;
  if (!FromJson(*text, record)) {
    engine::Log::Error("UserData: the saved player record could not be read in full; what could "
                       "not be read starts as new, and the saved text is kept aside");
    KeepAside(store, *stored);
  }
  // Runs after a partial read too. A stored level of 2000000 fits 32 bits, so it reads and is
  // clamped to 1000000 here; money of 3000000000 does not fit, so it was refused earlier and stays
  // at the new record's 100.
  record.KeepInRange();
  return record;
}

void UserData::KeepAside(engine::SettingsStore& store, const engine::SettingsValue& value) {
  std::string key(CORRUPT_KEY);
  // Tries "_data.corrupt", then "_data.corrupt2" and so on up to the first free key, so a
  // different value kept earlier is not overwritten.
  for (int n = 2; store.HasKey(key); ++n) {
    // Until a save replaces the record, each start meets the same bad value; this match stops it
    // from filling a new key every time.
    if (store.GetValue(key) == value) return;  // kept already, by an earlier start
    key = std::string(CORRUPT_KEY) + std::to_string(n);
  }
  store.SetValue(key, value);
  // Flushed at once, so the copy is on disk before a later Save replaces the original.
  store.Flush();
  engine::Log::Error("UserData: the unreadable record is kept under \"" + key + "\"");
}
