/*
 * Decides whether an argument fits a named operation and converts it. Accepts and
 * MemberOperation::Call both rely on AsInt and AsFloat for numbers, so a check made beforehand
 * agrees with what the call does.
 */
#include "engine/scene/Operation.h"

namespace engine {

std::string_view ArgKindLabel(OperationArgKind kind) {
  switch (kind) {
    case OperationArgKind::None: return "nothing";
    case OperationArgKind::Int: return "an int";
    case OperationArgKind::Float: return "a float";
    case OperationArgKind::String: return "a string";
  }
  return "nothing";
}

OperationArgKind ArgKindOf(const OperationArgument& argument) {
  if (std::holds_alternative<int>(argument)) return OperationArgKind::Int;
  if (std::holds_alternative<float>(argument)) return OperationArgKind::Float;
  if (std::holds_alternative<std::string>(argument)) return OperationArgKind::String;
  return OperationArgKind::None;
}

bool OperationBase::Accepts(const OperationArgument& argument) const {
  switch (argKind_) {
    // An operation without a parameter refuses a supplied value instead of dropping it.
    case OperationArgKind::None: return std::holds_alternative<std::monostate>(argument);
    case OperationArgKind::Int: return operation_detail::AsInt(argument).has_value();
    case OperationArgKind::Float: return operation_detail::AsFloat(argument).has_value();
    case OperationArgKind::String: return std::holds_alternative<std::string>(argument);
  }
  return false;
}

namespace operation_detail {

std::optional<int> AsInt(const OperationArgument& argument) {
  if (const int* value = std::get_if<int>(&argument)) return *value;
  if (const float* value = std::get_if<float>(&argument)) {
    // Only a whole number in range: 2.5 meaning 2 would be an authoring slip gone unnoticed.
    const double whole = static_cast<double>(*value);
    // NaN is refused here too, as it never equals itself; infinity passes and is caught by the
    // range check below.
    if (std::trunc(whole) != whole) return std::nullopt;
    // Compared as double, which holds both int limits exactly. As a float the upper limit would
    // round up to 2147483648, and a value of 2147483648 would pass and overflow the cast; here it
    // is refused, while -2147483648 is accepted.
    if (whole < static_cast<double>(std::numeric_limits<int>::min()) ||
        whole > static_cast<double>(std::numeric_limits<int>::max())) {
      return std::nullopt;
    }
    return static_cast<int>(whole);
  }
  return std::nullopt;
}

std::optional<float> AsFloat(const OperationArgument& argument) {
  if (const float* value = std::get_if<float>(&argument)) return *value;
  if (const int* value = std::get_if<int>(&argument)) return static_cast<float>(*value);
  return std::nullopt;
}

}  // namespace operation_detail
}  // namespace engine
