#pragma once
// One finger on the screen, touching the game only through the engine's input queue, exactly
// as a player's touches arrive: a tap presses and releases at the centre of a UI object's
// screen rect; a drag presses a plug where the camera shows it, moves the finger until the
// plug hangs over a socket and lets go. Before each gesture it checks that the touch would
// land on what it is meant for, and otherwise says what is in the way.
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Camera;
class Component;
class GameObject;
class HeadlessApp;
}  // namespace engine

class Holder;
class Plug;

class Finger {
 public:
  explicit Finger(engine::HeadlessApp& app) : app_(app) {}

  // Empty when a tap at the centre of `object` reaches it now: it is shown, a widget on it is
  // interactable, and the topmost raycast target there belongs to it. Otherwise the reason,
  // naming what covers it.
  std::string WhyNotTappable(const engine::GameObject& object) const;
  // Press, a frame, release, a frame. Returns WhyNotTappable; nothing is touched unless empty.
  std::string Tap(const engine::GameObject& object);

  // Empty when a tap where the main camera shows `object` (its position) would reach it: it is
  // shown, something on it or above it takes touches, no UI covers that point and the camera
  // picks it there. Otherwise the reason.
  std::string WhyNotTappableInWorld(const engine::GameObject& object) const;
  // Press, a frame, release, a frame. Returns WhyNotTappableInWorld; nothing is touched unless empty.
  std::string TapInWorld(const engine::GameObject& object);

  // Empty when a press on the plug would pick it (no UI over it, its collider under the point).
  std::string WhyNotDraggable(const Plug& plug) const;
  // Presses the plug, drags it until it hangs over `socket` and releases it there, a frame
  // per event. Returns WhyNotDraggable; nothing is touched unless empty.
  std::string Drag(const Plug& plug, const Holder& socket);

 private:
  // The screen point where a press picks `plug`; false with the reason when none does.
  bool PressPoint(const Plug& plug, engine::Vec2* at, std::string* why) const;
  // The screen point of a tap on a world object; false with the reason when none reaches it.
  bool WorldPoint(const engine::GameObject& object, engine::Vec2* at, std::string* why) const;
  // The screen point of the first of `points` (world) where a press is not covered by UI and
  // picks `wanted`; false with the reason the first point failed.
  bool PickPoint(const engine::Camera& camera, const std::string& name, const std::vector<engine::Vec3>& points,
                 const engine::Component* wanted, engine::Vec2* at, std::string* why) const;

  engine::HeadlessApp& app_;
};
