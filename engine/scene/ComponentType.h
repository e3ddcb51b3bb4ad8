#pragma once
// A registered component type: its name in templates, how to make one, how to find one on an
// object, its fields and its named operations. Handed out by FieldRegistry; lives as long as the program.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Field.h"

namespace engine {

class ComponentType {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  using Finder = Component* (*)(const GameObject&);

  ComponentType(std::string name, std::type_index type, Factory create, Finder find)
      : name_(std::move(name)), type_(type), create_(create), find_(find) {}

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  // False for abstract types and types without a default constructor.
  bool creatable() const { return create_ != nullptr; }
  std::unique_ptr<Component> Create() const { return create_ ? create_() : nullptr; }
  // The first component of this type, or derived from it, on `object`.
  Component* FindOn(const GameObject& object) const { return find_(object); }

  const std::vector<std::unique_ptr<FieldBase>>& fields() const { return fields_; }
  const FieldBase* FindField(std::string_view name) const;
  // "socket, needColor, isAvailable" for error messages.
  std::string FieldNames() const;

  const std::vector<std::unique_ptr<OperationBase>>& operations() const { return operations_; }
  const OperationBase* FindOperation(std::string_view name) const;
  // Calls the named operation on `target` (of this type). False when there is no such
  // operation, or (with a warning naming both) when the argument does not fit it.
  bool Invoke(Component& target, std::string_view operation, const OperationArgument& argument = {}) const;

  // Copies every registered field; `to` is of the same type as `from`.
  void CopyFields(const Component& from, Component& to, const CloneMap& map) const;
  // {"type": name, "enabled": ..., "fields": {...}}
  nlohmann::json Write(const Component& component, const FieldWriter& writer) const;

 private:
  friend class FieldRegistry;

  std::string name_;
  std::type_index type_;
  Factory create_;
  Finder find_;
  std::vector<std::unique_ptr<FieldBase>> fields_;
  std::vector<std::unique_ptr<OperationBase>> operations_;
};

}  // namespace engine
