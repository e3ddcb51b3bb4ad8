#include "engine/scene/ComponentType.h"

namespace engine {

const FieldBase* ComponentType::FindField(std::string_view name) const {
  for (const auto& field : fields_) {
    if (field->name() == name) return field.get();
  }
  return nullptr;
}

std::string ComponentType::FieldNames() const {
  std::string names;
  for (const auto& field : fields_) {
    if (!names.empty()) names += ", ";
    names += field->name();
  }
  return names;
}

void ComponentType::CopyFields(const Component& from, Component& to, const CloneMap& map) const {
  for (const auto& field : fields_) field->Copy(from, to, map);
}

nlohmann::json ComponentType::Write(const Component& component, const FieldWriter& writer) const {
  nlohmann::json fields = nlohmann::json::object();
  for (const auto& field : fields_) fields[field->name()] = field->Write(component, writer);
  return {{"type", name_}, {"enabled", component.enabled()}, {"fields", std::move(fields)}};
}

}  // namespace engine
