#pragma once
// The touches a script makes beside the finger's own (game/autoplay/Finger): points given in
// canvas reference units, placed on screen by the root canvas's own scaling, so they land on
// what a finger at that spot of the layout would hit; and taps on world objects (a plug, an
// instrument) where the camera shows them. Every touch goes through the engine's input queue.
#include <string>

#include "engine/base/Math.h"

namespace engine {
class GameObject;
class HeadlessApp;
}  // namespace engine

class ScriptTouch {
 public:
  explicit ScriptTouch(engine::HeadlessApp& app) : app_(app) {}

  // The screen pixel of a point in the root canvas's reference units (1080 x 1920, origin
  // top-left); false, with `why` set, when no canvas is shown.
  bool FromCanvas(engine::Vec2 reference, engine::Vec2* screen, std::string* why) const;

  // A UI object lies under a canvas; anything else is a world object.
  static bool OnCanvas(const engine::GameObject& object);

  // Empty when a tap where the main camera shows `object` (its position) would reach it: it is
  // shown, something on it or above it takes touches, no UI covers that point and the camera
  // picks it there. Otherwise the reason.
  std::string WhyNotTappableInWorld(const engine::GameObject& object) const;
  // Press, a frame, release, a frame. Returns WhyNotTappableInWorld; nothing is touched unless empty.
  std::string TapInWorld(const engine::GameObject& object);

 private:
  // The screen point of a tap on `object`; false with the reason when none reaches it.
  bool WorldPoint(const engine::GameObject& object, engine::Vec2* at, std::string* why) const;

  engine::HeadlessApp& app_;
};
