#pragma once
// One registered field of a component type: a name and a member, read, copied and written
// through the member's FieldCodec. FieldList is what a component's registration fills, with
// fields and with named operations (Operation.h).
//
// A field holding one number (any integer or floating type) or a flag (bool) can also be read
// and written as a double, so animation tracks can drive "CanvasGroup.alpha" without knowing
// the class. The write goes straight into the member: a component that must react to a change
// reads its field each frame rather than expecting a call.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Operation.h"

namespace engine {

enum class FieldValueKind { Other, Number, Flag };

class FieldBase {
 public:
  explicit FieldBase(std::string name) : name_(std::move(name)) {}
  virtual ~FieldBase() = default;
  FieldBase(const FieldBase&) = delete;
  FieldBase& operator=(const FieldBase&) = delete;

  const std::string& name() const { return name_; }
  virtual bool Read(const nlohmann::json& in, Component& target, FieldReader& reader) const = 0;
  virtual void Copy(const Component& from, Component& to, const CloneMap& map) const = 0;
  virtual nlohmann::json Write(const Component& from, const FieldWriter& writer) const = 0;

  virtual FieldValueKind valueKind() const { return FieldValueKind::Other; }
  // A number field's value, a flag's as 0 or 1; false for other kinds.
  virtual bool GetNumber(const Component&, double&) const { return false; }
  // Integers round to the nearest value within their range, a flag is set by any value but 0;
  // false (nothing written) for other kinds and for NaN.
  virtual bool SetNumber(Component&, double) const { return false; }

 private:
  std::string name_;
};

template <class C, class V>
class MemberField final : public FieldBase {
 public:
  MemberField(std::string name, V C::*member) : FieldBase(std::move(name)), member_(member) {}

  bool Read(const nlohmann::json& in, Component& target, FieldReader& reader) const override {
    return FieldCodec<V>::Read(in, static_cast<C&>(target).*member_, reader);
  }
  void Copy(const Component& from, Component& to, const CloneMap& map) const override {
    CopyField(static_cast<const C&>(from).*member_, static_cast<C&>(to).*member_, map);
  }
  nlohmann::json Write(const Component& from, const FieldWriter& writer) const override {
    return FieldCodec<V>::Write(static_cast<const C&>(from).*member_, writer);
  }

  FieldValueKind valueKind() const override {
    if constexpr (std::is_same_v<V, bool>) {
      return FieldValueKind::Flag;
    } else if constexpr (std::is_arithmetic_v<V>) {
      return FieldValueKind::Number;
    } else {
      return FieldValueKind::Other;
    }
  }
  bool GetNumber(const Component& from, double& out) const override {
    if constexpr (std::is_arithmetic_v<V>) {
      out = static_cast<double>(static_cast<const C&>(from).*member_);
      return true;
    } else {
      return false;
    }
  }
  bool SetNumber(Component& target, double value) const override {
    if constexpr (std::is_arithmetic_v<V>) {
      if (std::isnan(value)) return false;
      V& member = static_cast<C&>(target).*member_;
      if constexpr (std::is_same_v<V, bool>) {
        member = value != 0;
      } else if constexpr (std::is_floating_point_v<V>) {
        const double limit = static_cast<double>(std::numeric_limits<V>::max());
        member = static_cast<V>(std::clamp(value, -limit, limit));
      } else {
        // Compared as doubles before the cast: a cast of an out-of-range double is undefined.
        const double rounded = std::round(value);
        if (rounded <= static_cast<double>(std::numeric_limits<V>::min())) {
          member = std::numeric_limits<V>::min();
        } else if (rounded >= static_cast<double>(std::numeric_limits<V>::max())) {
          member = std::numeric_limits<V>::max();
        } else {
          member = static_cast<V>(rounded);
        }
      }
      return true;
    } else {
      return false;
    }
  }

 private:
  V C::*member_;
};

template <class C>
class FieldList {
 public:
  FieldList(std::vector<std::unique_ptr<FieldBase>>& fields, std::vector<std::unique_ptr<OperationBase>>& operations)
      : fields_(fields), operations_(operations) {}

  // A member of C or of one of its bases: `fields.Add("socket", &Holder::socket)`.
  template <class M, class V>
  FieldList& Add(std::string name, V M::*member) {
    static_assert(std::is_base_of_v<M, C>, "the member belongs to another class");
    static_assert(!std::is_function_v<V>, "a field is a data member, not a function");
    static_assert(HasFieldCodec<V>, "no FieldCodec reads this member's type");
    for (const auto& field : fields_) {
      if (field->name() == name) {
        Log::Error("field '" + name + "' is registered twice");
        return *this;
      }
    }
    fields_.push_back(std::make_unique<MemberField<C, V>>(std::move(name), static_cast<V C::*>(member)));
    return *this;
  }

  // A void member function of C or of one of its bases, taking nothing or one int, float or
  // string: `fields.Operation("SetActiveFalse", &UIInstrument::SetActiveFalse)`.
  template <class M, class... A>
  FieldList& Operation(std::string name, void (M::*method)(A...)) {
    static_assert(std::is_base_of_v<M, C>, "the operation belongs to another class");
    for (const auto& operation : operations_) {
      if (operation->name() == name) {
        Log::Error("operation '" + name + "' is registered twice");
        return *this;
      }
    }
    using Method = void (C::*)(A...);
    operations_.push_back(std::make_unique<MemberOperation<C, A...>>(std::move(name), static_cast<Method>(method)));
    return *this;
  }

 private:
  std::vector<std::unique_ptr<FieldBase>>& fields_;
  std::vector<std::unique_ptr<OperationBase>>& operations_;
};

}  // namespace engine
