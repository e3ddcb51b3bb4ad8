/*
 * Answers one property name with a JSON value read off a live object, or with a message that lists
 * what the object offers instead. Three fixed words are handled first; anything else is split into
 * a component type and a member name, which are looked up in the field registry and then, for the
 * game manager alone, in a fresh state dump. Values are read anew on each call.
 */
#include "game/script/ObjectProbe.h"

#include "engine/scene/ComponentType.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/inspect/StateDump.h"

namespace {

using nlohmann::json;

// The registered types of the object's components, "Image, Button", for messages.
std::string ComponentNames(const engine::GameObject& object) {
  std::string names;
  for (const auto& component : object.components()) {
    // Components being destroyed, and those of no registered type, are left out: the message
    // should list just the types a script could name.
    if (component->isDestroying()) continue;
    const engine::ComponentType* type = engine::FieldRegistry::Instance().TypeOf(*component);
    if (!type) continue;
    names += (names.empty() ? "" : ", ") + type->name();
  }
  return names.empty() ? "none" : names;
}

// Read-only values a component offers beside its fields: the game manager's properties, as the
// state dump writes them. Null when the type offers none.
json PropertiesOf(engine::Application& app, const engine::Component& component) {
  // The type test comes first, so the state dump is built for a game manager and for no other
  // component.
  if (!dynamic_cast<const GameManager*>(&component)) return nullptr;
  const json dump = DumpGameState(app);
  const json& manager = dump.at("gameManager");
  return manager.is_object() ? manager.at("properties") : json(nullptr);
}

std::string PropertyNames(const json& properties) {
  std::string names;
  for (auto entry = properties.begin(); entry != properties.end(); ++entry) {
    names += (names.empty() ? "" : ", ") + entry.key();
  }
  return names;
}

}  // namespace

std::optional<json> ObjectProbe::Read(engine::Application& app, const engine::GameObject& object,
                                      std::string_view property, std::string* why) {
  const std::string path = object.path();
  if (property == "active") return json(object.activeInHierarchy());
  if (property == "interactable") {
    const auto* widget = object.GetComponent<engine::Selectable>();
    if (!widget) {
      *why = path + " has no button, toggle or slider (its components: " + ComponentNames(object) + ")";
      return std::nullopt;
    }
    return json(widget->IsInteractable());
  }
  if (property == "text") {
    const auto* label = object.GetComponent<engine::Text>();
    if (!label) {
      *why = path + " has no label (its components: " + ComponentNames(object) + ")";
      return std::nullopt;
    }
    return json(label->text());
  }

  // The split is at the first dot: "GameManager.Money" gives the type "GameManager" and the field
  // "Money".
  const std::size_t dot = property.find('.');
  if (dot == std::string_view::npos) {
    *why = "'" + std::string(property) + "' is not a property (active, interactable, text or Component.field)";
    return std::nullopt;
  }
  const std::string_view typeName = property.substr(0, dot);
  const std::string_view fieldName = property.substr(dot + 1);
  const engine::ComponentType* type = engine::FieldRegistry::Instance().Find(typeName);
  if (!type) {
    *why = "there is no component type '" + std::string(typeName) + "'";
    return std::nullopt;
  }
  const engine::Component* component = type->FindOn(object);
  if (!component) {
    *why = path + " has no " + type->name() + " (its components: " + ComponentNames(object) + ")";
    return std::nullopt;
  }
  // A registered field wins over a dumped property of the same name, and it returns before any
  // dump is made.
  if (const engine::FieldBase* field = type->FindField(fieldName)) return field->Write(*component, engine::FieldWriter());
  const json properties = PropertiesOf(app, *component);
  if (properties.is_object() && properties.contains(fieldName)) return properties.at(std::string(fieldName));
  *why = type->name() + " has no field '" + std::string(fieldName) + "' (its fields: " + type->FieldNames();
  // The properties are listed beside the fields because both are read with the same Type.name
  // form.
  if (properties.is_object()) *why += "; its properties: " + PropertyNames(properties);
  *why += ")";
  return std::nullopt;
}
