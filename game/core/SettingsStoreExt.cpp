/*
 * Encodes booleans and doubles as the ints and text the store can hold, and decodes them again.
 * Doubles go out through DoubleToString and come back through TryParse, which accepts a text whole
 * or not at all, so a damaged value gives the caller's default and never part of a number.
 */
#include "game/core/SettingsStoreExt.h"

#include <array>
#include <charconv>
#include <system_error>

#include "engine/store/SettingsStore.h"
#include "engine/base/FloatChars.h"

void SettingsStoreExt::SetBool(engine::SettingsStore& store, std::string_view name,
                               bool booleanValue) {
  store.SetInt(name, booleanValue ? 1 : 0);
}

bool SettingsStoreExt::GetBool(const engine::SettingsStore& store, std::string_view name) {
  return GetBool(store, name, false);
}

bool SettingsStoreExt::GetBool(const engine::SettingsStore& store, std::string_view name,
                               bool defaultValue) {
  // The default goes in as 1 or 0, so the same test decodes it and a stored value; a stored 2
  // reads as false even when the default is true.
  return store.GetInt(name, defaultValue ? 1 : 0) == 1;
}

void SettingsStoreExt::SetDouble(engine::SettingsStore& store, std::string_view key,
                                 double value) {
  store.SetString(key, DoubleToString(value));
}

double SettingsStoreExt::GetDouble(const engine::SettingsStore& store, std::string_view key,
                                   double defaultValue) {
  double value = 0;
  if (!store.HasKey(key) || !TryParse(store.GetString(key), value)) return defaultValue;
  return value;
}

double SettingsStoreExt::GetDouble(const engine::SettingsStore& store, std::string_view key) {
  return GetDouble(store, key, 0.0);
}

std::string SettingsStoreExt::DoubleToString(double target) {
  std::array<char, 32> buffer{};  // the longest shortest form, "-2.2250738585072014e-308", fits
  const auto result = engine::ToChars(buffer.data(), buffer.data() + buffer.size(), target);
  return std::string(buffer.data(), result.ptr);
}

double SettingsStoreExt::StringToDouble(std::string_view target) {
  double value = 0;
  return TryParse(target, value) ? value : 0.0;
}

bool SettingsStoreExt::TryParse(std::string_view text, double& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  double value = 0;
  const auto result = engine::FromChars(text.data(), end, value);
  // "1.5x" yields 1.5 but stops at the "x", short of the end, and is refused. `out` is written
  // only after this test.
  if (result.ec != std::errc{} || result.ptr != end) return false;
  out = value;
  return true;
}
