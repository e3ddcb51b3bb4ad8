#pragma once
// Every reference a game component needs must be set once its template is copied: a widget of
// a screen, the animator of an instrument, the renderer of a socket. The check walks every
// component of a copy through the field registry and reports each reference field (object,
// component, asset or material) that holds none, and each empty element of a list of them.
//
// Some fields are empty in a template by design: working state the component fills itself
// (a plug's controller, a screen's animator taken from its own object) or a widget that one
// variant of a screen goes without. Those are listed in OptionalFields(); a field the component
// takes from its own object is still reported when that object has nothing to take.
// Engine components are not checked: their empty references mean "none" (a button without a
// target graphic).
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "tools/assetcheck/CheckedTree.h"
#include "tools/assetcheck/ProblemList.h"

struct OptionalField {
  std::string_view type;       // registered component name
  std::string_view fields;     // names separated by spaces
  std::string_view takenFrom;  // component type taken from the object itself when empty; "" none
  std::string_view onlyIn;     // the template path it is optional in; "" everywhere
};

class NullFieldCheck {
 public:
  static void Run(const CheckedTree& tree, ProblemList& problems);

  static const std::vector<OptionalField>& OptionalFields();
  // The component's class lives in the engine (namespace engine).
  static bool IsEngineComponent(const engine::Component& component);
};
