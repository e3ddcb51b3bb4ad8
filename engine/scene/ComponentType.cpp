/*
 * Looks up a type's fields and operations by name and applies them to live components. Lookups
 * scan in registration order and return the first match, or null. Copying and writing go through
 * every registered field, so unregistered members are left out.
 */
#include "engine/scene/ComponentType.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

const FieldBase* ComponentType::FindField(std::string_view name) const {
  for (const auto& field : fields_) {
    if (field->name() == name) return field.get();
  }
  return nullptr;
}

const OperationBase* ComponentType::FindOperation(std::string_view name) const {
  for (const auto& operation : operations_) {
    if (operation->name() == name) return operation.get();
  }
  return nullptr;
}

// The lookup fails silently and only a refused argument is logged, so callers that want a missing
// operation reported must check FindOperation first.
bool ComponentType::Invoke(Component& target, std::string_view operation, const OperationArgument& argument) const {
  const OperationBase* found = FindOperation(operation);
  if (!found) return false;
  if (!found->Call(target, argument)) {
    Log::Warning("operation '" + name_ + "." + found->name() + "' takes " + std::string(ArgKindLabel(found->argKind())) +
                 ", not " + std::string(ArgKindLabel(ArgKindOf(argument))) + " (on '" + target.gameObject().path() + "')");
    return false;
  }
  return true;
}

std::string ComponentType::FieldNames() const {
  std::string names;
  for (const auto& field : fields_) {
    if (!names.empty()) names += ", ";
    names += field->name();
  }
  return names;
}

// The enabled flag is not a registered field, so it is not copied here, although Write does store
// it beside the fields.
void ComponentType::CopyFields(const Component& from, Component& to, const CloneMap& map) const {
  for (const auto& field : fields_) field->Copy(from, to, map);
}

nlohmann::json ComponentType::Write(const Component& component, const FieldWriter& writer) const {
  nlohmann::json fields = nlohmann::json::object();
  for (const auto& field : fields_) fields[field->name()] = field->Write(component, writer);
  return {{"type", name_}, {"enabled", component.enabled()}, {"fields", std::move(fields)}};
}

}  // namespace engine
