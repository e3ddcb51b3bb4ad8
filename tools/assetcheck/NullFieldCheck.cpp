/*
 * Finds unset references by writing each registered field of a game component to JSON and looking
 * for nulls, so no component needs code of its own here. Run visits the tree's own objects and
 * passes over engine components; CheckComponent gathers the empty fields and list elements, then
 * consults the table of optional fields before reporting. An entry in that table either excuses
 * the field outright or excuses it only while the same object carries the component it is taken
 * from.
 */
#include "tools/assetcheck/NullFieldCheck.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldRegistry.h"

namespace {

// `field` is one of the space-separated `names`.
bool Names(std::string_view names, std::string_view field) {
  // Compares whole words: with names "lockedSkin skinBtn", the field "skin" matches nothing. For
  // the last word `space` is npos and substr takes all that remains.
  while (!names.empty()) {
    const std::size_t space = names.find(' ');
    if (names.substr(0, space) == field) return true;
    if (space == std::string_view::npos) break;
    names.remove_prefix(space + 1);
  }
  return false;
}

const OptionalField* FindOptional(std::string_view type, std::string_view field, const std::string& templatePath) {
  for (const OptionalField& optional : NullFieldCheck::OptionalFields()) {
    if (optional.type != type || !Names(optional.fields, field)) continue;
    // An entry limited to another template does not end the search, so a later entry for the same
    // field can still apply. The path comparison is exact, including letter case.
    if (!optional.onlyIn.empty() && optional.onlyIn != templatePath) continue;
    return &optional;
  }
  return nullptr;
}

bool Carries(const engine::GameObject& object, std::string_view typeName) {
  const engine::ComponentType* type = engine::FieldRegistry::Instance().Find(typeName);
  // A type name the registry does not know counts as not carried, so a misspelt `takenFrom` in the
  // table makes the empty field a reported problem.
  return type && type->FindOn(object) != nullptr;
}

void CheckComponent(const engine::Component& component, const CheckedTree& tree, ProblemList& problems) {
  const engine::ComponentType* type = engine::FieldRegistry::Instance().TypeOf(component);
  // A component whose class is not registered has no field list to walk and is skipped without a
  // report.
  if (!type) return;
  const std::string where = tree.Where(component.gameObject());
  const engine::FieldWriter writer(tree.copy);
  for (const auto& field : type->fields()) {
    const nlohmann::json value = field->Write(component, writer);
    const std::string name = type->name() + "." + field->name();
    // Holds the field itself, or its empty elements by index: a list with a null second element
    // gives "Type.field[1]". A list with no elements adds nothing and so passes.
    std::vector<std::string> empty;
    if (value.is_null()) empty.push_back(name);
    if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i].is_null()) empty.push_back(name + "[" + std::to_string(i) + "]");
      }
    }
    if (empty.empty()) continue;
    if (const OptionalField* optional = FindOptional(type->name(), field->name(), tree.path)) {
      // Excused when nothing has to be taken, or when the object has the component to take.
      // Otherwise the field is reported once, however many of its elements are empty.
      if (optional->takenFrom.empty() || Carries(component.gameObject(), optional->takenFrom)) continue;
      problems.Add(tree.file, where + ", " + name,
                   "is not set, and the object has no " + std::string(optional->takenFrom) + " to take");
      continue;
    }
    for (const std::string& each : empty) problems.Add(tree.file, where + ", " + each, "is not set");
  }
}

}  // namespace

void NullFieldCheck::Run(const CheckedTree& tree, ProblemList& problems) {
  tree.ForEachOwnObject([&](const engine::GameObject& object) {
    for (const auto& component : object.components()) {
      if (!IsEngineComponent(*component)) CheckComponent(*component, tree, problems);
    }
  });
}

bool NullFieldCheck::IsEngineComponent(const engine::Component& component) {
  int status = 0;
  // typeid names are mangled under this ABI, so the namespace only shows after demangling. The
  // buffer comes from malloc, which is why the deleter is std::free and not delete. If demangling
  // fails the answer is false, and the component is checked like a game component.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name && std::string_view(name.get()).starts_with("engine::");
}

const std::vector<OptionalField>& NullFieldCheck::OptionalFields() {
  // Each row gives type, fields, takenFrom and onlyIn, in that order. FindOptional returns the
  // first row that fits, so a broad row placed before a narrower one for the same field hides it.
  // The `timer` row shows the last column: a UIGameplay without a timer is accepted in
  // "Prefabs/UI/Gameplay" and reported under any other template path.
  static const std::vector<OptionalField> fields = {
      // Screens and shop panels take their animator from their own object before their first frame.
      {"UILoading", "anim", "Animator", ""},
      {"UIMenu", "anim", "Animator", ""},
      {"UIGameplay", "anim", "Animator", ""},
      {"UIGameplayMove", "anim", "Animator", ""},
      {"UILeave", "anim", "Animator", ""},
      {"UITutorial", "anim", "Animator", ""},
      {"UISettings", "anim", "Animator", ""},
      {"UIResult", "anim", "Animator", ""},
      {"UIResultTime", "anim", "Animator", ""},
      {"UILose", "anim", "Animator", ""},
      {"UIGetInstrument", "anim", "Animator", ""},
      {"PatternSkin", "anim", "Animator", ""},
      {"WireSkin", "anim", "Animator", ""},
      {"BoardSkin", "anim", "Animator", ""},
      // Widgets a variant of a screen goes without; the screen tests them before use.
      {"UIMenu", "limitedMove", "", ""},
      {"UIGameplay", "levelText", "", ""},
      {"UIGameplay", "board", "", ""},
      {"UIGameplay", "increaseTime", "", ""},
      {"UIGameplay", "increaseBoard", "", ""},
      {"UIGameplay", "timer", "", "Prefabs/UI/Gameplay"},  // only the time trial has a clock
      // Filled while the shop panel sets itself up from its tiles.
      {"PatternSkin", "lockedSkin lockedSkinButton skinButton skinBtn skinImg", "", ""},
      {"WireSkin", "lockedSkin lockedSkinButton skinButton skinBtn skinImg", "", ""},
      {"BoardSkin", "lockedSkin lockedSkinButton skinButton skinBtn skinImg", "", ""},
      // Gathered by the board's set-up (the board check looks for what they gather).
      {"LevelController", "pad", "", ""},
      {"LevelController", "instrumentPad", "", ""},
      {"SetPlug", "rope", "", ""},
      {"Controller", "available", "", ""},
      {"Controller", "rb", "RigidBody", ""},
      {"Controller", "plug", "Plug", ""},
      {"Plug", "controller", "Controller", ""},
      {"Rope", "rope", "MeshRenderer", ""},
      // The managers: screens are loaded at start-up (the loading screen may be set instead),
      // the debug labels of the optimizer are optional, and the audio manager's three sources
      // are never used.
      {"UIManager",
       "loadingScreen mainMenu gameplay gameplayMove gameplayTime leaveConfirm result resultTime shop settings "
       "raycast transition tutorial lose getInstrument uiGameplayMove uiGameplay uiGameplayTime uiShop uiSettings",
       "", ""},
      {"ScreenOptimizer", "fpsText avgFpsText reso resoAfter", "", ""},
      {"AudioManager", "audioSource", "", ""},
  };
  return fields;
}
