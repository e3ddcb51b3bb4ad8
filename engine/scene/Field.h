#pragma once
// One registered field of a component type: a name and a member, read, copied and written
// through the member's FieldCodec. FieldList is what a component's registration fills.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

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

 private:
  V C::*member_;
};

template <class C>
class FieldList {
 public:
  explicit FieldList(std::vector<std::unique_ptr<FieldBase>>& fields) : fields_(fields) {}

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

 private:
  std::vector<std::unique_ptr<FieldBase>>& fields_;
};

}  // namespace engine
