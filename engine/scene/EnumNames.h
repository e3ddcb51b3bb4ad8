#pragma once
// Names for the values of an enum, declared once beside it:
//
//   enum class COLOR { NONE, RED, BLUE };
//   SJ_ENUM_NAMES(COLOR, NONE, RED, BLUE)
//
// Templates name enum values ("needColor": "RED"), state dumps write them back, and game code
// builds paths from them (an instrument's template is named after its value). Use the macro at
// namespace scope, in the enum's own namespace: the table is found by argument-dependent lookup.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
  { SjEnumNames(value) } -> std::same_as<std::span<const EnumEntry<E>>>;
};

template <NamedEnum E>
std::span<const EnumEntry<E>> EnumEntries() {
  return SjEnumNames(E{});
}

// The value's name; empty for a value missing from the table.
template <NamedEnum E>
std::string_view EnumName(E value) {
  for (const EnumEntry<E>& entry : EnumEntries<E>()) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const EnumEntry<E>& entry : EnumEntries<E>()) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

template <NamedEnum E>
std::optional<E> EnumFromNumber(std::int64_t number) {
  for (const EnumEntry<E>& entry : EnumEntries<E>()) {
    if (static_cast<std::int64_t>(entry.value) == number) return entry.value;
  }
  return std::nullopt;
}

// "NONE, RED, BLUE", or with numbers "NONE=0, RED=1, BLUE=2", for error messages.
template <NamedEnum E>
std::string EnumNameList(bool withNumbers = false) {
  std::string list;
  for (const EnumEntry<E>& entry : EnumEntries<E>()) {
    if (!list.empty()) list += ", ";
    list += entry.name;
    if (withNumbers) {
      list += '=';
      list += std::to_string(static_cast<std::int64_t>(entry.value));
    }
  }
  return list;
}

}  // namespace engine

// The preprocessor walks the value list by rescanning; 4^4 rescans allow 256 values.
#define SJ_ENUM_PARENS ()
#define SJ_ENUM_EXPAND(...) SJ_ENUM_EXPAND3(SJ_ENUM_EXPAND3(SJ_ENUM_EXPAND3(SJ_ENUM_EXPAND3(__VA_ARGS__))))
#define SJ_ENUM_EXPAND3(...) SJ_ENUM_EXPAND2(SJ_ENUM_EXPAND2(SJ_ENUM_EXPAND2(SJ_ENUM_EXPAND2(__VA_ARGS__))))
#define SJ_ENUM_EXPAND2(...) SJ_ENUM_EXPAND1(SJ_ENUM_EXPAND1(SJ_ENUM_EXPAND1(SJ_ENUM_EXPAND1(__VA_ARGS__))))
#define SJ_ENUM_EXPAND1(...) __VA_ARGS__
#define SJ_ENUM_ENTRIES(Enum, ...) __VA_OPT__(SJ_ENUM_EXPAND(SJ_ENUM_ENTRIES_STEP(Enum, __VA_ARGS__)))
#define SJ_ENUM_ENTRIES_STEP(Enum, value, ...) \
  ::engine::EnumEntry<Enum>{Enum::value, #value}, __VA_OPT__(SJ_ENUM_ENTRIES_AGAIN SJ_ENUM_PARENS(Enum, __VA_ARGS__))
#define SJ_ENUM_ENTRIES_AGAIN() SJ_ENUM_ENTRIES_STEP

#define SJ_ENUM_NAMES(Enum, ...)                                                     \
  [[maybe_unused]] inline std::span<const ::engine::EnumEntry<Enum>> SjEnumNames(Enum) { \
    static constexpr ::engine::EnumEntry<Enum> entries[] = {SJ_ENUM_ENTRIES(Enum, __VA_ARGS__)}; \
    return entries;                                                                  \
  }
