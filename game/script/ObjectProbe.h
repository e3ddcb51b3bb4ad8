#pragma once
// Reads what a script's `expect` asks of an object, as a JSON value:
//   active         the object is shown: active itself and under active parents
//   interactable   its widget (button, toggle, slider) takes a tap: its own flag, every canvas
//                  group above allows it, and it is shown
//   text           the text of its label
//   Type.name      the field `name` of its first component of type Type, as the field registry
//                  writes it (templates use the same names); the game manager's properties
//                  (Money, Level, LatestLevel, TotalMoves, ... as the state dump lists them)
//                  read the same way: GameManager.Money
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class Application;
class GameObject;
}  // namespace engine

class ObjectProbe {
 public:
  // Nullopt, with `why` set, when the object has nothing of that name.
  static std::optional<nlohmann::json> Read(engine::Application& app, const engine::GameObject& object,
                                            std::string_view property, std::string* why);
};
