/*
 * Turns the JSON text of a level map into a record, or into one message that names the faulty
 * member. ParseMap parses the text and passes the document to ReadMap, which works down through
 * ReadObject to the readers for vectors, keys, numbers and text. The readers share one Reading and
 * pass along the place they stand at, such as objs[2].p.x. The first fault stops the whole chain,
 * because each caller returns false as soon as a reader does.
 */
#include "game/level/MapFile.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/asset/TemplateReader.h"

namespace {

using nlohmann::json;

// Collects the first fault while reading; every reader returns false once it has one.
struct Reading {
  std::string fault;
  // Returns false so that a reader can record its fault and give up in one return statement.
  bool Fail(const std::string& where, const std::string& what) {
    fault = where + ": " + what;
    return false;
  }
};

std::string KindOf(const json& value) {
  if (value.is_number()) return "number";
  return value.type_name();
}

bool ReadNumber(const json& value, const std::string& where, float& out, Reading& reading) {
  if (!value.is_number()) return reading.Fail(where, "expected a number, got " + KindOf(value));
  const double number = value.get<double>();
  // Checked as a double before the cast, since converting a value beyond the float range is
  // undefined. For example, 1e39 is refused here.
  if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
    return reading.Fail(where, "the number " + value.dump() + " does not fit a float");
  }
  out = static_cast<float>(number);
  return true;
}

// Reads the axes that are present and leaves the others at the value out already had. On failure,
// earlier axes may already be written, so out must not be used then.
bool ReadVector(const json& value, const std::string& where, float limit, engine::Vec3& out, Reading& reading) {
  if (!value.is_object()) {
    return reading.Fail(where, "expected an object with numbers x, y, z, got " + KindOf(value));
  }
  static constexpr const char* axes[] = {"x", "y", "z"};
  for (int axis = 0; axis < 3; ++axis) {
    const auto member = value.find(axes[axis]);
    if (member == value.end()) continue;
    const std::string place = where + "." + axes[axis];
    if (!ReadNumber(*member, place, out[axis], reading)) return false;
    // The limit itself is allowed: with a limit of 100000, a value of 100000 passes and 100001 is
    // refused.
    if (std::fabs(out[axis]) > limit) {
      // Going through long prints the bound as 100000 rather than with a float's six decimals.
      const std::string bound = std::to_string(static_cast<long>(limit));
      return reading.Fail(place, member->dump() + " is outside -" + bound + " to " + bound);
    }
  }
  return true;
}

// Takes whole numbers in either JSON spelling. Integers are range-checked in their own 64-bit
// type, and numbers written with a fraction or exponent go through a double.
bool ReadKey(const json& value, const std::string& where, std::int32_t& out, Reading& reading) {
  if (!value.is_number()) return reading.Fail(where, "expected a whole number, got " + KindOf(value));
  if (value.is_number_integer() || value.is_number_unsigned()) {
    // The parser stores non-negative integers as unsigned, so these are compared unsigned. Read as
    // signed, 18446744073709551615 would turn into -1 and pass.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                          : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX;
    if (!fits) return reading.Fail(where, value.dump() + " is outside the 32-bit range");
    out = static_cast<std::int32_t>(value.get<std::int64_t>());
    return true;
  }
  const double number = value.get<double>();
  // 3.0 equals its truncated value and passes, while 3.5 does not.
  if (std::trunc(number) != number) return reading.Fail(where, value.dump() + " is not a whole number");
  // A whole number can still be too large, as 1e10 is, so the range is checked before the cast to
  // 32 bits.
  if (number < INT32_MIN || number > INT32_MAX) {
    return reading.Fail(where, value.dump() + " is outside the 32-bit range");
  }
  out = static_cast<std::int32_t>(number);
  return true;
}

bool ReadText(const json& value, const std::string& where, std::string& out, Reading& reading) {
  if (!value.is_string()) return reading.Fail(where, "expected a string, got " + KindOf(value));
  out = value.get<std::string>();
  return true;
}

bool ReadObject(const json& value, const std::string& where, E_Object& out, Reading& reading) {
  if (!value.is_object()) return reading.Fail(where, "expected an object, got " + KindOf(value));
  // A missing k leaves the key at 0, which is then looked up in the template table like any other
  // key.
  if (const auto k = value.find("k"); k != value.end() && !ReadKey(*k, where + ".k", out.k, reading)) {
    return false;
  }
  struct Member {
    const char* name;
    float limit;
    engine::Vec3* target;
  };
  // Pairs each vector's name with its own bound and destination, so that one loop can read the
  // three of them.
  const Member vectors[] = {{"p", kMaxMapPosition, &out.p}, {"s", kMaxMapScale, &out.s}, {"r", kMaxMapAngle, &out.r}};
  for (const Member& vector : vectors) {
    const auto member = value.find(vector.name);
    if (member == value.end()) continue;
    if (!ReadVector(*member, where + "." + vector.name, vector.limit, *vector.target, reading)) return false;
  }
  return true;
}

bool ReadMap(const json& document, LevelControllerEnvironment& out, Reading& reading) {
  if (!document.is_object()) return reading.Fail("top level", "expected an object, got " + KindOf(document));
  if (const auto l = document.find("l"); l != document.end() && !ReadText(*l, "l", out.l, reading)) return false;
  if (const auto ds = document.find("ds"); ds != document.end() && !ReadText(*ds, "ds", out.ds, reading)) {
    return false;
  }
  const auto objs = document.find("objs");
  if (objs == document.end()) return true;
  if (!objs->is_array()) return reading.Fail("objs", "expected an array, got " + KindOf(*objs));
  // The count is checked before memory is reserved and before any entry is read, so an oversized
  // list is refused cheaply.
  if (objs->size() > kMaxMapObjects) {
    return reading.Fail("objs", std::to_string(objs->size()) + " objects; a map holds at most " +
                                    std::to_string(kMaxMapObjects));
  }
  out.objs.reserve(objs->size());
  for (std::size_t index = 0; index < objs->size(); ++index) {
    E_Object object;
    // The index in the place is 0-based, so a fault in the third entry is reported under objs[2].
    if (!ReadObject((*objs)[index], "objs[" + std::to_string(index) + "]", object, reading)) return false;
    out.objs.push_back(object);
  }
  return true;
}

}  // namespace

std::string MapPath(int number) { return "/Map/default/" + std::to_string(number) + ".txt"; }

std::optional<LevelControllerEnvironment> ParseMap(std::string_view text, std::string* error,
                                                   std::string_view sourceName) {
  std::string why;
  const std::optional<json> document = engine::ParseJson(text, std::string(sourceName) + ": not valid JSON", &why);
  if (!document) {
    if (error) *error = why;  // "map: not valid JSON: line 3, column 7: …"
    return std::nullopt;
  }
  // Filled locally and returned only after ReadMap succeeds, so a caller never receives a
  // half-read map.
  LevelControllerEnvironment map;
  Reading reading;
  if (!ReadMap(*document, map, reading)) {
    // Puts the source name in front of the fault, which gives texts such as "map: objs[2].p.x:
    // expected a number, got string".
    if (error) *error = std::string(sourceName) + ": " + reading.fault;
    return std::nullopt;
  }
  return map;
}
