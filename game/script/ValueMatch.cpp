/*
 * Decides whether a value read from the game equals the text a script gives for it, and formats
 * values for messages. A string is compared with the raw text; anything else goes with the parsed
 * text to Same, which recurses through arrays and objects and hands pairs of numbers to
 * SameNumber.
 */
#include "game/script/ValueMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/asset/JsonText.h"

namespace {

using nlohmann::json;

bool SameNumber(const json& actual, const json& expected) {
  if (actual.is_number_integer() && expected.is_number_integer()) {
    // Whole numbers compare exactly, whichever of signed and unsigned each is held as.
    if (actual.is_number_unsigned() && expected.is_number_unsigned()) {
      return actual.get<std::uint64_t>() == expected.get<std::uint64_t>();
    }
    // Signed 5 equals unsigned 5, but -1 must be turned away before the cast, which would make it
    // the largest 64-bit value.
    if (actual.is_number_unsigned() || expected.is_number_unsigned()) {
      const json& positive = actual.is_number_unsigned() ? actual : expected;
      const std::int64_t other = (actual.is_number_unsigned() ? expected : actual).get<std::int64_t>();
      return other >= 0 && positive.get<std::uint64_t>() == static_cast<std::uint64_t>(other);
    }
    return actual.get<std::int64_t>() == expected.get<std::int64_t>();
  }
  const double a = actual.get<double>();
  const double b = expected.get<double>();
  if (a == b) return true;
  // The game keeps most numbers as floats; what is written names the float nearest to it.
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  // Casting a double beyond the float range is undefined, so such values stop here; the negated
  // form also rejects NaN.
  if (!(std::fabs(a) <= kFloatMax && std::fabs(b) <= kFloatMax)) return false;
  // A field 0.1f widens to about 0.1000000015, which is not the double 0.1, yet both narrow to the
  // same float.
  return static_cast<float>(a) == static_cast<float>(b);
}

bool Same(const json& actual, const json& expected) {
  if (actual.is_number() && expected.is_number()) return SameNumber(actual, expected);
  if (actual.is_array() && expected.is_array()) {
    // std::equal takes its length from actual alone, so a shorter expected would be read past its
    // end.
    if (actual.size() != expected.size()) return false;
    return std::equal(actual.begin(), actual.end(), expected.begin(), Same);
  }
  if (actual.is_object() && expected.is_object()) {
    // With equal sizes, finding each key of actual in expected also proves that expected has no
    // extra key.
    if (actual.size() != expected.size()) return false;
    for (auto entry = actual.begin(); entry != actual.end(); ++entry) {
      const auto other = expected.find(entry.key());
      if (other == expected.end() || !Same(entry.value(), *other)) return false;
    }
    return true;
  }
  return actual == expected;
}

}  // namespace

bool ValueMatches(const json& actual, std::string_view expected) {
  if (actual.is_string()) {
    const std::string& text = actual.get_ref<const std::string&>();
    // The unstripped text is tried first, so a value that itself contains the quotes still
    // matches.
    if (text == expected) return true;
    return expected.size() >= 2 && expected.front() == '"' && expected.back() == '"' &&
           text == expected.substr(1, expected.size() - 2);
  }
  std::optional<json> written = engine::ReadJson(expected);
  // The value is not a string here, so text that falls back to a string is simply a mismatch.
  return Same(actual, written ? *written : json(std::string(expected)));
}

std::string ShowValue(const json& value) {
  if (value.is_string()) return "'" + value.get<std::string>() + "'";
  // Invalid UTF-8 is replaced in the output; the default handler would throw.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}
