/*
 * Turns the settings map into one JSON text and back without losing a byte or a type. Encode
 * writes each entry as key, kind and value, and Decode accepts that layout strictly: the first bad
 * entry rejects the whole text, so a caller never gets a partial map. Both directions share the
 * text helpers, which fall back to hex for bytes JSON cannot carry.
 */
#include "engine/store/SettingsText.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/base/BitCast.h"

namespace engine {
namespace {

using json = nlohmann::json;
constexpr const char* kFormat = "socketjam-settings";
constexpr int kVersion = 1;
constexpr char kHexDigits[] = "0123456789abcdef";

// Building a json string checks nothing; it is dump that throws on invalid UTF-8, so the text is
// serialized once just to find out.
bool IsUtf8(const std::string& text) {
  try {
    static_cast<void>(json(text).dump());
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

json TextValue(const std::string& text) {
  if (IsUtf8(text)) return text;
  std::string hex;
  hex.reserve(text.size() * 2);
  for (const char c : text) {
    // Plain char may be signed, and a negative value would index outside kHexDigits. Byte 233
    // gives 14 and 9, written "e9".
    const auto byte = static_cast<unsigned char>(c);
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 15];
  }
  return json{{"hex", hex}};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> ReadText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  // The checks run left to right, so value["hex"] is looked up only after contains has proved it
  // is there; a const lookup of a missing key is undefined.
  if (!value.is_object() || value.size() != 1 || !value.contains("hex") || !value["hex"].is_string()) {
    return std::nullopt;
  }
  const std::string& hex = value["hex"].get_ref<const std::string&>();
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    text += static_cast<char>(high * 16 + low);
  }
  return text;
}

}  // namespace

std::string SettingsText::Encode(const SettingsMap& values) {
  json entries = json::array();
  for (const auto& [key, value] : values) {
    // The kind number is the variant's index, so reordering the types in SettingsValue would
    // change the meaning of stored text and break the kinds Decode tests for.
    json entry = json::array({TextValue(key), static_cast<int>(value.index())});
    if (const int* whole = std::get_if<int>(&value)) entry.push_back(*whole);
    // JSON has no NaN, so the float travels as an integer: 0.8f becomes 1061997773.
    if (const float* real = std::get_if<float>(&value)) entry.push_back(BitCast<std::uint32_t>(*real));
    if (const std::string* text = std::get_if<std::string>(&value)) entry.push_back(TextValue(*text));
    entries.push_back(std::move(entry));
  }
  return json{{kFormat, kVersion}, {"values", std::move(entries)}}.dump();
}

// `why` must not be null: every failure path writes to it.
std::optional<SettingsMap> SettingsText::Decode(std::string_view text, std::string* why) {
  // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    *why = "not JSON";
    return std::nullopt;
  }
  if (!document.is_object() || !document.contains(kFormat) || document[kFormat] != kVersion ||
      !document.contains("values") || !document["values"].is_array()) {
    *why = std::string("not a settings store of version ") + std::to_string(kVersion);
    return std::nullopt;
  }
  SettingsMap values;
  const json& entries = document["values"];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const json& entry = entries[i];
    const std::string where = "entry " + std::to_string(i + 1);
    if (!entry.is_array() || entry.size() != 3 || !entry[1].is_number_unsigned()) {
      *why = where + ": not [key, kind, value]";
      return std::nullopt;
    }
    const std::optional<std::string> key = ReadText(entry[0]);
    if (!key) {
      *why = where + ": the key is not text";
      return std::nullopt;
    }
    const json& value = entry[2];
    const auto kind = entry[1].get<std::uint64_t>();
    if (kind == 0 && value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
        value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
      values[*key] = value.get<int>();
    } else if (kind == 1 && value.is_number_unsigned() &&
               value.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
      // The bit pattern must fit 32 bits; 4294967296 matches no branch and ends in the error
      // below.
      values[*key] = BitCast<float>(value.get<std::uint32_t>());
    } else if (std::optional<std::string> string = kind == 2 ? ReadText(value) : std::nullopt) {
      values[*key] = std::move(*string);
    } else {
      *why = where + " (\"" + *key + "\"): kind " + std::to_string(kind) + " does not hold " + value.dump();
      return std::nullopt;
    }
    // Each entry must add one key. If the second entry repeats the first, the size stays 1 where i
    // + 1 is 2.
    if (values.size() != i + 1) {
      *why = where + ": the key \"" + *key + "\" is there twice";
      return std::nullopt;
    }
  }
  return values;
}

}  // namespace engine
