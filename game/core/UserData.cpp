#include "game/core/UserData.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

using Json = nlohmann::ordered_json;

// The JSON writer keeps numbers as doubles. Hand it the double nearest to the float's shortest
// text, so "0.1" is written instead of "0.10000000149011612", unless that double does not
// round back to the same float; then the float's exact value.
double StoredFloat(float value) {
  if (!std::isfinite(value)) {
    engine::Log::Error("UserData: a best that is not a finite number is saved as 0");
    return 0.0;
  }
  std::array<char, 32> buffer{};
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  double shortest = 0;
  const auto read = std::from_chars(buffer.data(), written.ptr, shortest);
  if (read.ec == std::errc{} && static_cast<float>(shortest) == value) return shortest;
  return static_cast<double>(value);
}

bool ReadMember(const Json& object, const char* name, bool& out) {
  const auto it = object.find(name);
  if (it == object.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

bool ReadMember(const Json& object, const char* name, std::int32_t& out) {
  const auto it = object.find(name);
  if (it == object.end()) return true;
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(value);
    return true;
  }
  if (!it->is_number_integer()) return false;
  const auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  out = static_cast<std::int32_t>(value);
  return true;
}

bool ReadMember(const Json& object, const char* name, float& out) {
  const auto it = object.find(name);
  if (it == object.end()) return true;
  if (!it->is_number()) return false;
  const auto value = it->get<double>();
  // Beyond half a float step above the largest float, the value would round to infinity.
  const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
  if (!std::isfinite(value) || std::fabs(value) >= limit) return false;
  out = static_cast<float>(value);
  return true;
}

}  // namespace

std::string UserData::ToJson() const {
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
  const Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return false;
  // Every member is tried, so one bad member does not cost the others.
  bool readable = ReadMember(json, "sound", out.sound);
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

void UserData::Save(engine::SettingsStore& store) const {
  store.SetString(KEY, ToJson());
  store.Flush();
}

UserData UserData::Load(engine::SettingsStore& store) {
  UserData record;
  const std::string text = store.GetString(KEY);
  if (text.empty()) return record;
  if (!FromJson(text, record)) {
    engine::Log::Error("UserData: the saved player record could not be read in full; what could "
                       "not be read starts as new, and the saved text is kept aside");
    KeepCorruptText(store, text);
  }
  return record;
}

void UserData::KeepCorruptText(engine::SettingsStore& store, const std::string& text) {
  std::string key(CORRUPT_KEY);
  for (int n = 2; store.HasKey(key); ++n) {
    if (store.GetString(key) == text) return;  // kept already, by an earlier start
    key = std::string(CORRUPT_KEY) + std::to_string(n);
  }
  store.SetString(key, text);
  store.Flush();
  engine::Log::Error("UserData: the unreadable record is kept under \"" + key + "\"");
}
