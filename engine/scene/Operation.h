#pragma once
// A named operation of a component type: a void member function that takes nothing, or one
// int, float or string. Animation events and other data-driven calls reach components through
// these by name, so the engine never needs to know the game's classes. Registered beside the
// fields:
//
//   fields.Operation("SetActiveFalse", &UIInstrument::SetActiveFalse);   // void ()
//   fields.Operation("Play", &Animator::Play);                            // void (std::string_view)
//
// An argument converts only where nothing is lost: an int goes to a float operation, a float
// with a whole value to an int one; nothing converts to or from a string.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

class Component;

using OperationArgument = std::variant<std::monostate, int, float, std::string>;

enum class OperationArgKind { None, Int, Float, String };

// "nothing", "an int", "a float", "a string" for messages.
std::string_view ArgKindLabel(OperationArgKind kind);
OperationArgKind ArgKindOf(const OperationArgument& argument);

class OperationBase {
 public:
  OperationBase(std::string name, OperationArgKind argKind) : name_(std::move(name)), argKind_(argKind) {}
  virtual ~OperationBase() = default;
  OperationBase(const OperationBase&) = delete;
  OperationBase& operator=(const OperationBase&) = delete;

  const std::string& name() const { return name_; }
  OperationArgKind argKind() const { return argKind_; }
  // Whether `argument` converts to what the operation takes.
  bool Accepts(const OperationArgument& argument) const;
  // False, without calling, when the argument does not fit; `target` is of the registered type.
  virtual bool Call(Component& target, const OperationArgument& argument) const = 0;

 private:
  std::string name_;
  OperationArgKind argKind_;
};

namespace operation_detail {

template <class A>
constexpr OperationArgKind KindOf() {
  using Plain = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<Plain, int>) {
    return OperationArgKind::Int;
  } else if constexpr (std::is_same_v<Plain, float>) {
    return OperationArgKind::Float;
  } else {
    static_assert(std::is_same_v<Plain, std::string> || std::is_same_v<Plain, std::string_view>,
                  "an operation takes nothing, or one int, float or string");
    return OperationArgKind::String;
  }
}

// The single argument type of an operation, void for none.
template <class... A>
struct OnlyArg {
  using type = void;
};
template <class A>
struct OnlyArg<A> {
  using type = std::remove_cvref_t<A>;
};

std::optional<int> AsInt(const OperationArgument& argument);
std::optional<float> AsFloat(const OperationArgument& argument);

}  // namespace operation_detail

template <class C, class... A>
class MemberOperation final : public OperationBase {
  static_assert(sizeof...(A) <= 1, "an operation takes at most one argument");

 public:
  using Method = void (C::*)(A...);
  MemberOperation(std::string name, Method method) : OperationBase(std::move(name), Kind()), method_(method) {}

  bool Call(Component& target, const OperationArgument& argument) const override {
    C& self = static_cast<C&>(target);
    if constexpr (sizeof...(A) == 0) {
      if (!std::holds_alternative<std::monostate>(argument)) return false;
      (self.*method_)();
      return true;
    } else {
      using Plain = typename operation_detail::OnlyArg<A...>::type;
      if constexpr (std::is_same_v<Plain, int>) {
        const std::optional<int> value = operation_detail::AsInt(argument);
        if (!value) return false;
        (self.*method_)(*value);
      } else if constexpr (std::is_same_v<Plain, float>) {
        const std::optional<float> value = operation_detail::AsFloat(argument);
        if (!value) return false;
        (self.*method_)(*value);
      } else {
        const std::string* text = std::get_if<std::string>(&argument);
        if (!text) return false;
        (self.*method_)(*text);
      }
      return true;
    }
  }

 private:
  static constexpr OperationArgKind Kind() {
    if constexpr (sizeof...(A) == 0) {
      return OperationArgKind::None;
    } else {
      return operation_detail::KindOf<typename operation_detail::OnlyArg<A...>::type>();
    }
  }

  Method method_;
};

}  // namespace engine
