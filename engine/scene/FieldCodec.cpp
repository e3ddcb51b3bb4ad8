/*
 * Turns parsed JSON into plain values for the templated codecs, and references and vectors back
 * into JSON, so that range checks, lookups and error wording exist once for all types. A read
 * either fills its output and returns true, or leaves one message in the FieldReader through Fail
 * and returns false, with FailAt adding the array index afterwards. Objects and assets are found
 * through the reader, component types through the FieldRegistry. WriteRef writes a component's
 * registered name, which is the name ReadRef looks up.
 */
#include "engine/scene/FieldCodec.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>

#include "engine/scene/FieldRegistry.h"

namespace engine::field_detail {
namespace {

// Falls back to the raw type_info name if demangling fails. A template name is kept whole, because
// its last "::" may lie inside the angle brackets: cutting std::vector<game::Item> there would
// leave "Item>".
std::string CppName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates this buffer with malloc, so it is freed once name holds its own copy;
  // free accepts the null left by a failure.
  std::free(demangled);
  // Messages read better as "Holder" than "game::(anonymous namespace)::Holder".
  if (name.find('<') == std::string::npos) {
    const std::size_t colons = name.rfind("::");
    if (colons != std::string::npos) name.erase(0, colons + 2);
  }
  return name;
}

// Fills out one element at a time, so a failure midway leaves the earlier ones written; the Vec2
// and Vec3 codecs pass a local array and assign their result only on success. The shape text
// serves the error message alone.
bool ReadNumberArray(const nlohmann::json& in, float* out, std::size_t count, const char* shape,
                     FieldReader& reader) {
  if (!in.is_array() || in.size() != count) return reader.Fail(std::string("expected ") + shape + ", got " + Describe(in));
  const double limit = static_cast<double>(std::numeric_limits<float>::max());
  for (std::size_t i = 0; i < count; ++i) {
    double value = 0;
    if (!ReadNumber(in[i], -limit, limit, value, reader)) return reader.FailAt(i);
    out[i] = static_cast<float>(value);
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// How a message names the target of a "$ref" path.
std::string ObjectLabel(const std::string& path) {
  return path.empty() ? "the root object" : "object '" + path + "'";
}

// Takes two digits per channel: in "#FF8000" i is 1, 3 and 5, so (i - 1) / 2 fills channels 0, 1
// and 2 with 255, 128 and 0, each divided by 255, giving 1, about 0.502, and 0. Alpha stays 1
// unless the text has nine characters. The length check comes first, so text[0] exists and i + 1
// stays inside the string.
bool ReadHexColor(const std::string& text, Color& out, FieldReader& reader) {
  const std::string refusal = "\"" + text + "\" is not #RRGGBB or #RRGGBBAA";
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return reader.Fail(refusal);
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return reader.Fail(refusal);
    channels[(i - 1) / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

std::string Describe(const nlohmann::json& value) {
  // Replacing bad UTF-8 keeps dump() from throwing on a string that was built in code.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // At most 48 bytes come out, 45 of the text and three dots, so a large array cannot flood the
  // message.
  if (text.size() > 48) text = text.substr(0, 45) + "...";
  return text;
}

// The branches follow how nlohmann::json stores a parsed number: a non-negative integer as
// unsigned, a negative one as signed, and one with a point or exponent as a float. The range must
// include zero, as the unsigned branch compares with hi alone.
bool ReadSigned(const nlohmann::json& in, std::int64_t lo, std::int64_t hi, std::int64_t& out, FieldReader& reader) {
  const std::string range = " is out of range (" + std::to_string(lo) + ".." + std::to_string(hi) + ")";
  if (in.is_number_unsigned()) {
    const std::uint64_t value = in.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(hi)) return reader.Fail(Describe(in) + range);
    out = static_cast<std::int64_t>(value);
    return true;
  }
  // This test is true for unsigned values as well, so it has to come after the unsigned branch; a
  // value above the int64 range would otherwise wrap in the get.
  if (in.is_number_integer()) {
    const std::int64_t value = in.get<std::int64_t>();
    if (value < lo || value > hi) return reader.Fail(Describe(in) + range);
    out = value;
    return true;
  }
  if (in.is_number_float()) {
    // Editors write 3.0 for 3; anything with a fraction is a mistake.
    const double value = in.get<double>();
    if (!std::isfinite(value) || std::trunc(value) != value) return reader.Fail(Describe(in) + " is not an integer");
    // 2^63 is exact as a double; a value at or above it cannot be held by int64.
    if (value < static_cast<double>(lo) || value >= 9223372036854775808.0 || value > static_cast<double>(hi)) {
      return reader.Fail(Describe(in) + range);
    }
    out = static_cast<std::int64_t>(value);
    return true;
  }
  return reader.Fail("expected an integer, got " + Describe(in));
}

bool ReadUnsigned(const nlohmann::json& in, std::uint64_t hi, std::uint64_t& out, FieldReader& reader) {
  const std::string range = " is out of range (0.." + std::to_string(hi) + ")";
  if (in.is_number_unsigned()) {
    const std::uint64_t value = in.get<std::uint64_t>();
    if (value > hi) return reader.Fail(Describe(in) + range);
    out = value;
    return true;
  }
  if (in.is_number_integer()) return reader.Fail(Describe(in) + range);  // negative
  if (in.is_number_float()) {
    const double value = in.get<double>();
    if (!std::isfinite(value) || std::trunc(value) != value) return reader.Fail(Describe(in) + " is not an integer");
    // For the largest hi, static_cast<double>(hi) rounds up to 2^64, so the last comparison alone
    // would let 2^64 through; the constant in the middle stops it before the cast.
    if (value < 0 || value >= 18446744073709551616.0 || value > static_cast<double>(hi)) {
      return reader.Fail(Describe(in) + range);
    }
    out = static_cast<std::uint64_t>(value);
    return true;
  }
  return reader.Fail("expected an integer, got " + Describe(in));
}

bool ReadNumber(const nlohmann::json& in, double lo, double hi, double& out, FieldReader& reader) {
  if (!in.is_number()) return reader.Fail("expected a number, got " + Describe(in));
  const double value = in.get<double>();
  if (value < lo || value > hi) return reader.Fail(Describe(in) + " is out of range");
  out = value;
  return true;
}

std::string TypeLabel(const std::type_info& type) {
  if (const ComponentType* registered = FieldRegistry::Instance().Find(std::type_index(type))) {
    return registered->name();
  }
  return CppName(type);
}

// Null leaves out empty and still returns true, so the caller has to test out.object before using
// it. Without "component" only the object and path are filled in, and the codec picks the
// component from its own field type.
bool ReadRef(const nlohmann::json& in, FieldReader& reader, RefTarget& out) {
  out = {};
  if (in.is_null()) return true;
  const auto path = in.is_object() ? in.find("$ref") : in.end();
  if (!in.is_object() || path == in.end() || !path->is_string()) {
    return reader.Fail("expected {\"$ref\": \"path\"} or null, got " + Describe(in));
  }
  for (const auto& [key, value] : in.items()) {
    // A misspelt key, such as "Component", gives an error this way instead of silently choosing
    // the default component.
    if (key != "$ref" && key != "component") {
      return reader.Fail("unknown member '" + key + "' in a reference (it takes \"$ref\" and \"component\")");
    }
  }
  out.path = path->get<std::string>();
  out.object = reader.FindObject(out.path);
  if (!out.object) return reader.Fail("\"$ref\" '" + out.path + "' names no object");

  const auto component = in.find("component");
  if (component == in.end()) return true;
  if (!component->is_string()) return reader.Fail("\"component\" must be a type name, got " + Describe(*component));
  const std::string& typeName = component->get_ref<const std::string&>();
  const ComponentType* type = FieldRegistry::Instance().Find(typeName);
  if (!type) return reader.Fail("\"component\": no component type is registered as '" + typeName + "'");
  out.component = type->FindOn(*out.object);
  if (!out.component) return reader.Fail(ObjectLabel(out.path) + " has no " + typeName);
  return true;
}

bool FailNoComponent(FieldReader& reader, const RefTarget& target, const std::type_info& wanted) {
  return reader.Fail(ObjectLabel(target.path) + " has no " + TypeLabel(wanted));
}

// typeid of a polymorphic reference gives the run-time type, so the message names the class
// actually found, not Component.
bool FailNotA(FieldReader& reader, const Component& found, const std::type_info& wanted) {
  return reader.Fail("component '" + TypeLabel(typeid(found)) + "' is not a " + TypeLabel(wanted));
}

// A target that is not a GameObject must be a Component, which the unchecked static_cast relies
// on. The component's own type is written, not the field's, so a field declared with a base class
// still records the derived one.
nlohmann::json WriteRef(const FieldWriter& writer, const Object* target) {
  if (!target) return nullptr;
  if (const auto* object = dynamic_cast<const GameObject*>(target)) return {{"$ref", writer.PathOf(*object)}};
  const auto& component = static_cast<const Component&>(*target);
  return {{"$ref", writer.PathOf(component.gameObject())}, {"component", TypeLabel(typeid(component))}};
}

// Extra members are refused by the size test. The result is a plain Asset; whether it is of the
// field's class is checked by the codec that called.
bool ReadAsset(const nlohmann::json& in, FieldReader& reader, std::shared_ptr<Asset>& out) {
  out = nullptr;
  if (in.is_null()) return true;
  const auto path = in.is_object() ? in.find("$asset") : in.end();
  if (!in.is_object() || in.size() != 1 || path == in.end() || !path->is_string()) {
    return reader.Fail("expected {\"$asset\": \"path\"} or null, got " + Describe(in));
  }
  const std::string& assetPath = path->get_ref<const std::string&>();
  if (!reader.hasAssets()) return reader.Fail("no asset resolver to find '" + assetPath + "'");
  out = reader.FindAsset(assetPath);
  if (!out) return reader.Fail("no asset at '" + assetPath + "'");
  return true;
}

bool FailAssetKind(FieldReader& reader, const Asset& found, const std::type_info& wanted) {
  return reader.Fail("asset '" + found.path() + "' is a " + AssetKindName(found.kind()) + ", not a " +
                     CppName(wanted));
}

}  // namespace engine::field_detail

namespace engine {

// A missing alpha becomes 1, so [1, 0.5, 0] reads as opaque. Values outside the range are refused,
// not clamped, and out is assigned only after every channel has passed.
bool FieldCodec<Color>::Read(const nlohmann::json& in, Color& out, FieldReader& reader) {
  if (in.is_string()) return field_detail::ReadHexColor(in.get<std::string>(), out, reader);
  if (!in.is_array() || (in.size() != 3 && in.size() != 4)) {
    return reader.Fail("expected [r, g, b], [r, g, b, a] or \"#RRGGBB\", got " + field_detail::Describe(in));
  }
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!in[i].is_number()) {
      reader.Fail("expected a number, got " + field_detail::Describe(in[i]));
      return reader.FailAt(i);
    }
    const double value = in[i].get<double>();
    if (value < 0.0 || value > 1.0) {
      reader.Fail(field_detail::Describe(in[i]) + " is outside 0..1");
      return reader.FailAt(i);
    }
    channels[i] = static_cast<float>(value);
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

nlohmann::json FieldCodec<Color>::Write(const Color& value, const FieldWriter&) {
  return {value.r, value.g, value.b, value.a};
}

bool FieldCodec<Vec2>::Read(const nlohmann::json& in, Vec2& out, FieldReader& reader) {
  float values[2];
  if (!field_detail::ReadNumberArray(in, values, 2, "[x, y]", reader)) return false;
  out = {values[0], values[1]};
  return true;
}

nlohmann::json FieldCodec<Vec2>::Write(const Vec2& value, const FieldWriter&) { return {value.x, value.y}; }

bool FieldCodec<Vec3>::Read(const nlohmann::json& in, Vec3& out, FieldReader& reader) {
  float values[3];
  if (!field_detail::ReadNumberArray(in, values, 3, "[x, y, z]", reader)) return false;
  out = {values[0], values[1], values[2]};
  return true;
}

nlohmann::json FieldCodec<Vec3>::Write(const Vec3& value, const FieldWriter&) {
  return {value.x, value.y, value.z};
}

}  // namespace engine
