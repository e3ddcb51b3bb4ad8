#pragma once
// Where a script's touches land beside the finger's own (game/autoplay/Finger): points given in
// canvas reference units, placed on screen by the root canvas's own scaling, so they land on
// what a finger at that spot of the layout would hit.
#include <string>

#include "engine/base/Math.h"

namespace engine {
class Application;
class GameObject;
}  // namespace engine

class ScriptTouch {
 public:
  explicit ScriptTouch(engine::Application& app) : app_(app) {}

  // The screen pixel of a point in the root canvas's reference units (1080 x 1920, origin
  // top-left); false, with `why` set, when no canvas is shown.
  bool FromCanvas(engine::Vec2 reference, engine::Vec2* screen, std::string* why) const;

  // A UI object lies under a canvas; anything else is a world object.
  static bool OnCanvas(const engine::GameObject& object);

 private:
  engine::Application& app_;
};
