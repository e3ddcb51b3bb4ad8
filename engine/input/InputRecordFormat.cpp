/*
 * Turns one InputRecordLine into a line of JSON and back. FormatInputLine writes the frame and
 * time and then the members that belong to the kind of line. ParseInputLine parses the text and
 * passes it to ReadLine, which checks the members one after another and stops at the first
 * problem, handing its description back through Fail. Key names go through the same enum name
 * table in both directions.
 */
#include "engine/input/InputRecordFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/scene/EnumNames.h"

namespace engine {
namespace {

// The double whose shortest text is the float's shortest text: 540.5f is written as 540.5,
// not 540.5 plus the float's binary tail, and still reads back as the same float.
double ShortNumber(float value) {
  // For 0.1f the text is "0.1", which becomes the double 0.1; plain widening would give about
  // 0.10000000149. The shortest form of a float fits easily in 32 characters.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double shortest = value;
  std::from_chars(text, written.ptr, shortest);
  return shortest;
}

const char* TypeName(InputEvent::Type type) {
  switch (type) {
    case InputEvent::Type::Down: return "down";
    case InputEvent::Type::Move: return "move";
    case InputEvent::Type::Up: return "up";
    case InputEvent::Type::Key: return "key";
  }
  return "down";
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// Returns false so that a caller can report and leave in one statement. `reason` may be null when
// the caller does not want the text.
bool Fail(std::string* reason, std::string message) {
  if (reason) *reason = std::move(message);
  return false;
}

bool ReadCoordinate(const nlohmann::json& line, const char* name, float* out, std::string* reason) {
  const auto found = line.find(name);
  if (found == line.end()) return Fail(reason, "missing " + Quoted(name));
  const double limit = std::numeric_limits<float>::max();
  // is_number comes first because get<double> throws on other JSON types. The range is checked as
  // a double, before narrowing: 1e39 is a fine double but does not fit in a float.
  if (!found->is_number() || !std::isfinite(found->get<double>()) || std::abs(found->get<double>()) > limit) {
    return Fail(reason, Quoted(name) + " must be a number of pixels, got " + found->dump());
  }
  *out = static_cast<float>(found->get<double>());
  return true;
}

// Fills `out` as it goes, so after a failure it may be partly set; ParseInputLine then discards
// it.
bool ReadLine(const nlohmann::json& line, InputRecordLine* out, std::string* reason) {
  if (!line.is_object()) return Fail(reason, "expected a JSON object, got " + line.dump());
  const auto frame = line.find("frame");
  if (frame == line.end()) return Fail(reason, "missing \"frame\"");
  // The parser stores whole numbers without a minus sign as unsigned, so -1, 1.5 and even 1.0 are
  // refused.
  if (!frame->is_number_unsigned()) {
    return Fail(reason, "\"frame\" must be a whole number (0 or more), got " + frame->dump());
  }
  out->frame = frame->get<std::uint64_t>();
  // Optional: without it the line keeps time 0.
  if (const auto time = line.find("time"); time != line.end()) {
    if (!time->is_number()) return Fail(reason, "\"time\" must be a number of seconds, got " + time->dump());
    out->time = time->get<double>();
  }
  const auto type = line.find("type");
  if (type == line.end()) return Fail(reason, "missing \"type\"");
  // A type that is not a string is turned into its JSON text, so 5 becomes "5", matches no name
  // below and ends in the unknown type error.
  const std::string name = type->is_string() ? type->get<std::string>() : type->dump();
  if (name == "end") {
    out->end = true;
    return true;
  }
  if (name == "start") {
    const auto seed = line.find("seed");
    if (seed == line.end()) return Fail(reason, "missing \"seed\"");
    if (!seed->is_number_unsigned()) return Fail(reason, "\"seed\" must be a whole number (0 or more), got " + seed->dump());
    out->start = true;
    out->seed = seed->get<std::uint64_t>();
    return true;
  }
  if (name == "key") {
    out->event.type = InputEvent::Type::Key;
    const auto key = line.find("key");
    if (key == line.end()) return Fail(reason, "missing \"key\"");
    // A key that is not a string takes the same path as an unknown name, so both get the error
    // that lists the valid names.
    const std::optional<Key> value = key->is_string() ? EnumFromName<Key>(key->get<std::string>()) : std::nullopt;
    if (!value) return Fail(reason, "unknown key " + key->dump() + " (expected one of " + EnumNameList<Key>() + ")");
    out->event.key = *value;
    return true;
  }
  if (name == "down") {
    out->event.type = InputEvent::Type::Down;
  } else if (name == "move") {
    out->event.type = InputEvent::Type::Move;
  } else if (name == "up") {
    out->event.type = InputEvent::Type::Up;
  } else {
    return Fail(reason, "unknown type " + type->dump() + " (expected start, down, move, up, key or end)");
  }
  // `y` is read only if `x` was good, so the reason names the first bad coordinate.
  return ReadCoordinate(line, "x", &out->event.position.x, reason) &&
         ReadCoordinate(line, "y", &out->event.position.y, reason);
}

}  // namespace

std::string FormatInputLine(const InputRecordLine& line) {
  // ordered_json keeps members in the order they are added; plain json would sort them by name and
  // put "frame" after "end"-like names rather than first.
  nlohmann::ordered_json out;
  out["frame"] = line.frame;
  // Rounds to six decimals: 2.0333333 becomes 2033333 millionths and is written as 2.033333.
  out["time"] = std::round(line.time * 1e6) / 1e6;
  // A line with both flags set is written as a start line. For start and end lines the event is
  // left out.
  if (line.start) {
    out["type"] = "start";
    out["seed"] = line.seed;
  } else if (line.end) {
    out["type"] = "end";
  } else {
    out["type"] = TypeName(line.event.type);
    if (line.event.type == InputEvent::Type::Key) {
      out["key"] = std::string(EnumName(line.event.key));
    } else {
      out["x"] = ShortNumber(line.event.position.x);
      out["y"] = ShortNumber(line.event.position.y);
    }
  }
  return out.dump();
}

std::optional<InputRecordLine> ParseInputLine(std::string_view text, std::string* reason) {
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    Fail(reason, "not valid JSON (at character " + std::to_string(error.byte) + ")");
    return std::nullopt;
  }
  InputRecordLine line;
  if (!ReadLine(parsed, &line, reason)) return std::nullopt;
  return line;
}

}  // namespace engine
