/*
 * Picks a codec for each member type at compile time, so a field's JSON form follows from its C++
 * type. The two concepts probe the specialisations: HasFieldCodec decides whether a type can be a
 * field or a container element, HasCustomCopy whether CopyField calls the codec or simply assigns.
 * Containers call the codec of their element, so nested types work to any depth. A failed Read
 * leaves its output as it was, since the codecs work in locals and assign last.
 */
#pragma once
// How each kind of field value is read from JSON, copied into a clone and written back. A kind
// is a specialisation of FieldCodec<T> with
//   static bool Read(const nlohmann::json& in, T& out, FieldReader& reader);  // false via reader.Fail
//   static nlohmann::json Write(const T& value, const FieldWriter& writer);
//   static void Copy(const T& from, T& to, const CloneMap& map);   // optional: `to = from` otherwise
// Here: integers (range-checked), float, double, bool, std::string, named enums (EnumNames.h),
// std::vector<T>, std::array<T, N>, Color, Vec2, Vec3, Ref<GameObject>, Ref<component>, and
// std::shared_ptr<asset>. A later type (a curve, a rect) adds its own specialisation beside it.
//
//   Color      [r, g, b] or [r, g, b, a], each 0..1, or "#RRGGBB" / "#RRGGBBAA"
//   Vec2/Vec3  [x, y] / [x, y, z]
//   Ref        {"$ref": "Sockets/Socket3", "component": "Holder"} or null; "component" picks
//              which component of that object (by default the first of the field's type)
//   asset      {"$asset": "Audio/Beats/groove/bass"} or null, through the reader's resolver
#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/asset/Asset.h"
#include "engine/base/Math.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/FieldContext.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Declared without a body: for a type with no specialisation FieldCodec<T> is incomplete, which
// makes HasFieldCodec false rather than a hard error inside the concept.
template <class T>
struct FieldCodec;

template <class T>
concept HasFieldCodec = requires(const nlohmann::json& in, T& out, const T& value, FieldReader& reader,
                                 const FieldWriter& writer) {
  { FieldCodec<T>::Read(in, out, reader) } -> std::same_as<bool>;
  { FieldCodec<T>::Write(value, writer) } -> std::convertible_to<nlohmann::json>;
};

// Ref has a Copy, and the vector and array codecs gain theirs only when their element has one. A
// std::vector<Ref<T>> is therefore copied element by element through the map, while a
// std::vector<int> is assigned whole.
template <class T>
concept HasCustomCopy = requires(const T& from, T& to, const CloneMap& map) {
  FieldCodec<T>::Copy(from, to, map);
};

template <class T>
void CopyField(const T& from, T& to, const CloneMap& map) {
  if constexpr (HasCustomCopy<T>) {
    FieldCodec<T>::Copy(from, to, map);
  } else {
    to = from;
  }
}

// The untemplated halves of the codecs below.
namespace field_detail {
// A value as it appears in an error message: `"PURPLE"`, `2.5`, `{"$ref":"Body"}`.
std::string Describe(const nlohmann::json& value);
// Both integer readers work in the widest type and take the target's limits as arguments, so the
// caller's narrowing cast cannot lose anything. 3.0 counts as 3, while 2.5 is refused.
bool ReadSigned(const nlohmann::json& in, std::int64_t lo, std::int64_t hi, std::int64_t& out, FieldReader& reader);
bool ReadUnsigned(const nlohmann::json& in, std::uint64_t hi, std::uint64_t& out, FieldReader& reader);
bool ReadNumber(const nlohmann::json& in, double lo, double hi, double& out, FieldReader& reader);
// A component type's registered name, else its C++ name without namespaces.
std::string TypeLabel(const std::type_info& type);

// What ReadRef found, before the field's own type comes into play. The path is kept for
// FailNoComponent's message; when component is null although object is set, the Ref codec searches
// the object by type.
struct RefTarget {
  GameObject* object = nullptr;     // null for a JSON null
  Component* component = nullptr;   // set when "component" named a type
  std::string path;
};
bool ReadRef(const nlohmann::json& in, FieldReader& reader, RefTarget& out);
bool FailNoComponent(FieldReader& reader, const RefTarget& target, const std::type_info& wanted);
bool FailNotA(FieldReader& reader, const Component& found, const std::type_info& wanted);
nlohmann::json WriteRef(const FieldWriter& writer, const Object* target);

// `out` is null for a JSON null.
bool ReadAsset(const nlohmann::json& in, FieldReader& reader, std::shared_ptr<Asset>& out);
bool FailAssetKind(FieldReader& reader, const Asset& found, const std::type_info& wanted);
}  // namespace field_detail

// Character types count as integers here, so their JSON form is a number. The bounds come from
// numeric_limits: a std::uint8_t field given 300 fails with "300 is out of range (0..255)".
template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> {
  static bool Read(const nlohmann::json& in, T& out, FieldReader& reader) {
    if constexpr (std::is_signed_v<T>) {
      std::int64_t value = 0;
      if (!field_detail::ReadSigned(in, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value, reader)) {
        return false;
      }
      out = static_cast<T>(value);
    } else {
      std::uint64_t value = 0;
      if (!field_detail::ReadUnsigned(in, std::numeric_limits<T>::max(), value, reader)) return false;
      out = static_cast<T>(value);
    }
    return true;
  }
  static nlohmann::json Write(const T& value, const FieldWriter&) { return value; }
};

// For a float the limit is the largest float, so 1e39 is refused, while a double field takes it.
// Write widens to double, so 0.1f comes out as 0.10000000149011612, which reads back as the same
// float.
template <std::floating_point T>
struct FieldCodec<T> {
  static bool Read(const nlohmann::json& in, T& out, FieldReader& reader) {
    double value = 0;
    const double limit = static_cast<double>(std::numeric_limits<T>::max());
    if (!field_detail::ReadNumber(in, -limit, limit, value, reader)) return false;
    out = static_cast<T>(value);
    return true;
  }
  static nlohmann::json Write(const T& value, const FieldWriter&) { return static_cast<double>(value); }
};

// Only JSON true and false are taken; the numbers 0 and 1 are refused, although SetNumber in
// Field.h accepts them for a flag.
template <>
struct FieldCodec<bool> {
  static bool Read(const nlohmann::json& in, bool& out, FieldReader& reader) {
    if (!in.is_boolean()) return reader.Fail("expected true or false, got " + field_detail::Describe(in));
    out = in.get<bool>();
    return true;
  }
  static nlohmann::json Write(const bool& value, const FieldWriter&) { return value; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const nlohmann::json& in, std::string& out, FieldReader& reader) {
    if (!in.is_string()) return reader.Fail("expected a string, got " + field_detail::Describe(in));
    out = in.get<std::string>();
    return true;
  }
  static nlohmann::json Write(const std::string& value, const FieldWriter&) { return value; }
};

// Accepts a value by name or by number, a whole float such as 2.0 counting as 2. The number is
// read with the full int64 range because EnumFromNumber decides afterwards whether it belongs to
// the enum.
template <NamedEnum E>
struct FieldCodec<E> {
  static bool Read(const nlohmann::json& in, E& out, FieldReader& reader) {
    if (in.is_string()) {
      if (const auto value = EnumFromName<E>(in.get_ref<const std::string&>())) {
        out = *value;
        return true;
      }
      return reader.Fail(field_detail::Describe(in) + " is not one of " + EnumNameList<E>());
    }
    if (in.is_number()) {
      std::int64_t number = 0;
      if (!field_detail::ReadSigned(in, std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::int64_t>::max(), number, reader)) {
        return false;
      }
      if (const auto value = EnumFromNumber<E>(number)) {
        out = *value;
        return true;
      }
      return reader.Fail(field_detail::Describe(in) + " is not one of " + EnumNameList<E>(true));
    }
    return reader.Fail("expected one of " + EnumNameList<E>() + ", got " + field_detail::Describe(in));
  }
  static nlohmann::json Write(const E& value, const FieldWriter&) {
    const std::string_view name = EnumName(value);
    // An empty name means the value has none, so its number is written instead.
    if (name.empty()) return static_cast<std::int64_t>(value);
    return std::string(name);
  }
};

// The new elements are gathered in a local, so a bad one at index 2 leaves the old vector
// untouched and the error marked "[2]". Nothing is merged: an empty array clears the field.
template <HasFieldCodec T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const nlohmann::json& in, std::vector<T>& out, FieldReader& reader) {
    if (!in.is_array()) return reader.Fail("expected an array, got " + field_detail::Describe(in));
    std::vector<T> values;
    values.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      T value{};  // read into a local: std::vector<bool> hands out no references
      if (!FieldCodec<T>::Read(in[i], value, reader)) return reader.FailAt(i);
      values.push_back(std::move(value));
    }
    out = std::move(values);
    return true;
  }
  // The resize comes first so that each to[i] exists, and it drops whatever the target held beyond
  // the source's length.
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map)
    requires HasCustomCopy<T>
  {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], map);
  }
  static nlohmann::json Write(const std::vector<T>& values, const FieldWriter& writer) {
    nlohmann::json out = nlohmann::json::array();
    for (const T& value : values) out.push_back(FieldCodec<T>::Write(value, writer));
    return out;
  }
};

// The type fixes the count, so a shorter or longer JSON array is refused, not padded or cut.
template <HasFieldCodec T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
  static bool Read(const nlohmann::json& in, std::array<T, N>& out, FieldReader& reader) {
    if (!in.is_array()) {
      return reader.Fail("expected an array of " + std::to_string(N) + ", got " + field_detail::Describe(in));
    }
    if (in.size() != N) {
      return reader.Fail("expected " + std::to_string(N) + " elements, got " + std::to_string(in.size()));
    }
    std::array<T, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
      if (!FieldCodec<T>::Read(in[i], values[i], reader)) return reader.FailAt(i);
    }
    out = std::move(values);
    return true;
  }
  static void Copy(const std::array<T, N>& from, std::array<T, N>& to, const CloneMap& map)
    requires HasCustomCopy<T>
  {
    for (std::size_t i = 0; i < N; ++i) FieldCodec<T>::Copy(from[i], to[i], map);
  }
  static nlohmann::json Write(const std::array<T, N>& values, const FieldWriter& writer) {
    nlohmann::json out = nlohmann::json::array();
    for (const T& value : values) out.push_back(FieldCodec<T>::Write(value, writer));
    return out;
  }
};

// Write gives four numbers in every case, so a colour read from "#RRGGBB" is saved as [r, g, b,
// a].
template <>
struct FieldCodec<Color> {
  static bool Read(const nlohmann::json& in, Color& out, FieldReader& reader);
  static nlohmann::json Write(const Color& value, const FieldWriter& writer);
};

template <>
struct FieldCodec<Vec2> {
  static bool Read(const nlohmann::json& in, Vec2& out, FieldReader& reader);
  static nlohmann::json Write(const Vec2& value, const FieldWriter& writer);
};

template <>
struct FieldCodec<Vec3> {
  static bool Read(const nlohmann::json& in, Vec3& out, FieldReader& reader);
  static nlohmann::json Write(const Vec3& value, const FieldWriter& writer);
};

// A Ref<GameObject> takes the object itself, though a "component" in the JSON must still exist on
// it, since ReadRef checks that first. A component field uses the named component if there is one,
// else what GetComponent<T> finds.
template <class T>
  requires std::is_base_of_v<Object, T>
struct FieldCodec<Ref<T>> {
  static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                "a Ref field points at a GameObject or a component");

  static bool Read(const nlohmann::json& in, Ref<T>& out, FieldReader& reader) {
    field_detail::RefTarget target;
    if (!field_detail::ReadRef(in, reader, target)) return false;
    // Only a JSON null gets here without an object, as an unknown path has already failed in
    // ReadRef.
    if (!target.object) {
      out = nullptr;
      return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      out = target.object;
    } else if (target.component) {
      // The named type may be a class derived from T, so a field declared with a base can hold it;
      // a component of an unrelated class fails the cast.
      T* typed = dynamic_cast<T*>(target.component);
      if (!typed) return field_detail::FailNotA(reader, *target.component, typeid(T));
      out = typed;
    } else {
      T* found = target.object->template GetComponent<T>();
      if (!found) return field_detail::FailNoComponent(reader, target, typeid(T));
      out = found;
    }
    return true;
  }
  // The map chooses the target, because a plain assignment would leave the clone referring to the
  // same object as the original.
  static void Copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) { to = map.Map(from.get()); }
  static nlohmann::json Write(const Ref<T>& value, const FieldWriter& writer) {
    return field_detail::WriteRef(writer, value.get());
  }
};

// There is no Copy here, so a clone shares the asset with the original through plain shared_ptr
// assignment.
template <class T>
  requires std::is_base_of_v<Asset, T>
struct FieldCodec<std::shared_ptr<T>> {
  static bool Read(const nlohmann::json& in, std::shared_ptr<T>& out, FieldReader& reader) {
    std::shared_ptr<Asset> found;
    if (!field_detail::ReadAsset(in, reader, found)) return false;
    if (!found) {
      out = nullptr;
      return true;
    }
    // The cast makes a second pointer and keeps found, which FailAssetKind still needs if the
    // asset is of another class.
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(found);
    if (!typed) return field_detail::FailAssetKind(reader, *found, typeid(T));
    out = std::move(typed);
    return true;
  }
  static nlohmann::json Write(const std::shared_ptr<T>& value, const FieldWriter&) {
    if (!value) return nullptr;
    return nlohmann::json{{"$asset", value->path()}};
  }
};

}  // namespace engine
