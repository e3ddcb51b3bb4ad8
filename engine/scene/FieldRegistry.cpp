/*
 * Keeps the component types and indexes each by name and by C++ type. Register asks IsNew before
 * it builds an entry and hands it to Add, since emplace in Add would leave an already taken key as
 * it was.
 */
#include "engine/scene/FieldRegistry.h"

namespace engine {

FieldRegistry& FieldRegistry::Instance() {
  static FieldRegistry registry;
  return registry;
}

const ComponentType* FieldRegistry::Find(std::string_view name) const {
  const auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

const ComponentType* FieldRegistry::Find(std::type_index type) const {
  const auto found = byType_.find(type);
  return found == byType_.end() ? nullptr : found->second;
}

bool FieldRegistry::IsNew(const std::string& name, std::type_index type, const ComponentType*& known) const {
  const ComponentType* byType = Find(type);
  const ComponentType* byName = Find(name);
  if (!byType && !byName) return true;
  if (byType && byType == byName) {
    known = byType;
    return false;
  }
  // With "A" registered for X, asking for "B" with X takes the first branch, and "A" with Y the
  // second.
  known = nullptr;
  if (byType) {
    Log::Error("FieldRegistry: component type '" + byType->name() + "' cannot be registered again as '" + name + "'");
  } else {
    Log::Error("FieldRegistry: the name '" + name + "' is taken by another component type");
  }
  return false;
}

const ComponentType* FieldRegistry::Add(std::unique_ptr<ComponentType> type) {
  // The maps hold plain pointers; moving the unique_ptr into types_ leaves the object where it is,
  // so they stay valid.
  const ComponentType* raw = type.get();
  byName_.emplace(raw->name(), raw);
  byType_.emplace(raw->type(), raw);
  types_.push_back(std::move(type));
  return raw;
}

}  // namespace engine
