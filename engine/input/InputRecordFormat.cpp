#include "engine/input/InputRecordFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/asset/JsonText.h"
#include "engine/base/FloatChars.h"
#include "engine/scene/EnumNames.h"

namespace engine {
namespace {

// The double whose shortest text is the float's shortest text: 540.5f is written as 540.5,
// not 540.5 plus the float's binary tail, and still reads back as the same float.
double ShortNumber(float value) {
  char text[32];
  const auto written = ToChars(text, text + sizeof text, value);
  double shortest = value;
  FromChars(text, written.ptr, shortest);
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

bool Fail(std::string* reason, std::string message) {
  if (reason) *reason = std::move(message);
  return false;
}

bool ReadCoordinate(const nlohmann::json& line, const char* name, float* out, std::string* reason) {
  const auto found = line.find(name);
  if (found == line.end()) return Fail(reason, "missing " + Quoted(name));
  // Up to half a float step above the largest float a number still rounds to it; the writer's
  // shortest text for the largest float, 3.4028235e+38, is such a number.
  const double largest = std::numeric_limits<float>::max();
  const double limit = largest + std::ldexp(1.0, 103);
  if (!found->is_number() || !(std::abs(found->get<double>()) < limit)) {
    return Fail(reason, Quoted(name) + " must be a number of pixels, got " + found->dump());
  }
  *out = static_cast<float>(std::clamp(found->get<double>(), -largest, largest));
  return true;
}

bool ReadLine(const nlohmann::json& line, InputRecordLine* out, std::string* reason) {
  if (!line.is_object()) return Fail(reason, "expected a JSON object, got " + line.dump());
  const auto frame = line.find("frame");
  if (frame == line.end()) return Fail(reason, "missing \"frame\"");
  // Frames are counted in a signed 64-bit number; a frame beyond it could never come.
  if (!frame->is_number_unsigned() || frame->get<std::uint64_t>() > kMaxRecordedFrame) {
    return Fail(reason, "\"frame\" must be a whole number from 0 to " + std::to_string(kMaxRecordedFrame) +
                            ", got " + frame->dump());
  }
  out->frame = frame->get<std::uint64_t>();
  if (const auto time = line.find("time"); time != line.end()) {
    if (!time->is_number()) return Fail(reason, "\"time\" must be a number of seconds, got " + time->dump());
    out->time = time->get<double>();
  }
  const auto type = line.find("type");
  if (type == line.end()) return Fail(reason, "missing \"type\"");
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
  return ReadCoordinate(line, "x", &out->event.position.x, reason) &&
         ReadCoordinate(line, "y", &out->event.position.y, reason);
}

}  // namespace

std::string FormatInputLine(const InputRecordLine& line) {
  nlohmann::ordered_json out;
  out["frame"] = line.frame;
  out["time"] = std::round(line.time * 1e6) / 1e6;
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
  JsonFault fault;
  const std::optional<nlohmann::json> parsed = ReadJson(text, &fault);
  if (!parsed) {
    Fail(reason, "not valid JSON at character " + std::to_string(fault.column) + ": " + fault.what);
    return std::nullopt;
  }
  InputRecordLine line;
  if (!ReadLine(*parsed, &line, reason)) return std::nullopt;
  return line;
}

}  // namespace engine
