#pragma once
// Booleans and doubles on top of the settings store, which keeps only ints, floats and text.
// A boolean is the integer 1 (true) or 0 (false); any other stored value reads as false.
// A double is stored as text in one fixed, locale-free form: "." as the decimal point and the
// shortest digits that read back to the same double, so a value saved on a device set to one
// language reads back the same on a device set to another.
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

class SettingsStoreExt {
 public:
  static void SetBool(engine::SettingsStore& store, std::string_view name, bool booleanValue);
  // An absent key reads as false.
  static bool GetBool(const engine::SettingsStore& store, std::string_view name);
  // `defaultValue` when the key is absent or holds something other than an integer.
  static bool GetBool(const engine::SettingsStore& store, std::string_view name, bool defaultValue);

  static void SetDouble(engine::SettingsStore& store, std::string_view key, double value);
  // `defaultValue` when the key is absent or its text is not a number.
  static double GetDouble(const engine::SettingsStore& store, std::string_view key,
                          double defaultValue);
  static double GetDouble(const engine::SettingsStore& store, std::string_view key);

  // Shortest round-trip text with "." as the decimal point ("0.1", "-2.5e-07", "inf", "nan").
  static std::string DoubleToString(double target);
  // The whole text read as a double written in the form above; 0 for an empty text or one
  // that is not such a number.
  static double StringToDouble(std::string_view target);

 private:
  // False when `text` is empty or is not entirely one number.
  static bool TryParse(std::string_view text, double& out);
};
