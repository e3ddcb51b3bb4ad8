#pragma once
// One finger on the screen, touching the game only through the engine's input queue, exactly
// as a player's touches arrive: a tap presses and releases at the centre of a UI object's
// screen rect; a drag presses a plug where the camera shows it, moves the finger until the
// plug hangs over a socket and lets go. Before each gesture it checks that the touch would
// land on what it is meant for, and otherwise says what is in the way.
//
// A gesture takes frames: one touch event a frame. Starting one (Tap, Drag, ...) queues its
// first event; then, in each gap between frames, Continue queues the next one, until it
// returns false: the gesture is over and its last frame has run.
//
//   tap    press | release | over        drag   press | move ... | release | over
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace engine {
class Application;
class Camera;
class Component;
class GameObject;
class Transform;
}  // namespace engine

class Controller;
class Holder;
class Plug;

class Finger {
 public:
  explicit Finger(engine::Application& app) : app_(app) {}

  // Empty when a tap at the centre of `object` reaches it now: it is shown, a widget on it is
  // interactable, and the topmost raycast target there belongs to it. Otherwise the reason,
  // naming what covers it.
  std::string WhyNotTappable(const engine::GameObject& object) const;
  // Starts a tap: press, a frame, release, a frame. Returns WhyNotTappable; nothing is
  // touched unless empty.
  std::string Tap(const engine::GameObject& object);
  // Starts a tap at a screen point, without looking at what is there.
  void TapAt(engine::Vec2 at);

  // Empty when a tap where the main camera shows `object` (its position) would reach it: it is
  // shown, something on it or above it takes touches, no UI covers that point and the camera
  // picks it there. Otherwise the reason.
  std::string WhyNotTappableInWorld(const engine::GameObject& object) const;
  // Starts a tap where the camera shows it. Returns WhyNotTappableInWorld; nothing is touched
  // unless empty.
  std::string TapInWorld(const engine::GameObject& object);

  // Empty when a press on the plug would pick it (no UI over it, its collider under the point).
  std::string WhyNotDraggable(const Plug& plug) const;
  // Starts a drag: presses the plug, drags it until it hangs over `socket` and releases it
  // there, a frame per event. Returns WhyNotDraggable; nothing is touched unless empty.
  std::string Drag(const Plug& plug, const Holder& socket);

  // A gesture is under way: its next event, or the frame after its last one, is still due.
  bool busy() const { return phase_ != Phase::Idle; }
  // Between two frames of a gesture: queues its next event and returns true, or returns false
  // when the gesture is over (the frame after its release has run).
  bool Continue();

 private:
  enum class Phase { Idle, Pressed, Dragging, Released };

  void Press(engine::Vec2 at);
  void Release();
  // One step of a drag: moves the finger so the plug comes over the socket, or lets go once
  // it hangs there (or after enough moves).
  void DragStep();
  // The screen point where a press picks `plug`; false with the reason when none does.
  bool PressPoint(const Plug& plug, engine::Vec2* at, std::string* why) const;
  // The screen point of a tap on a world object; false with the reason when none reaches it.
  bool WorldPoint(const engine::GameObject& object, engine::Vec2* at, std::string* why) const;
  // The screen point of the first of `points` (world) where a press is not covered by UI and
  // picks `wanted`; false with the reason the first point failed.
  bool PickPoint(const engine::Camera& camera, const std::string& name, const std::vector<engine::Vec3>& points,
                 const engine::Component* wanted, engine::Vec2* at, std::string* why) const;

  engine::Application& app_;
  Phase phase_ = Phase::Idle;
  engine::Vec2 at_{0, 0};  // where the finger is

  // The drag under way.
  engine::Ref<engine::Transform> moving_;
  engine::Ref<Controller> handler_;
  engine::Ref<engine::Transform> socket_;
  engine::Ref<engine::Camera> camera_;
  engine::Vec3 goal_{0, 0, 0};
  int step_ = 0;
};
