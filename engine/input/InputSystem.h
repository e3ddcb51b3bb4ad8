#pragma once
// The pointer (mouse or one touch) and the keys. A front-end queues what the device reported;
// Poll, at step 2 of the frame, hands the queue out in order:
//
//   press    to the topmost UI raycast target under it (UiRaycaster). Any UI target takes the
//            press, even one nothing listens to (an input blocker, a panel's background); the
//            receiver is the nearest PointerReceiver component at or above the target's object.
//            With no UI target under it, worldPicker is asked for a world object, and its
//            nearest receiver at or above it takes the press.
//   move     while held: OnDrag of the receiver that took the press, wherever the pointer is.
//   release  OnPointerUp of that receiver, then OnClick when the receiver found at the release
//            point (the same way as for a press) is that same one.
//
// A second press while one is held first releases the held one where it is. A receiver that
// is freed while held just gets no more events. Key presses are visible through GetKeyDown
// from the Poll that handed them out until the next Poll.
//
// Two narrow hooks let tools sit beside any front-end: observers see every event as Poll hands
// it out (a recorder writes it down before its handlers run, so a crash in one still leaves
// the event that caused it on record), and a source can take the input over (a replay).
#include <bitset>
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/scene/Object.h"
#include "engine/services/ListenerList.h"

namespace engine {

class Component;
class GameObject;
class PointerReceiver;
class Scene;

class InputSystem {
 public:
  // Queued by the front-end, in screen pixels (origin top-left, y down).
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  void KeyDown(Key key);
  void Queue(const InputEvent& event);

  // Dispatches everything queued so far, over Scene::Current() (or `scene`; null: no UI).
  // Events queued by the handlers themselves wait for the next Poll.
  void Poll();
  void Poll(Scene* scene);

  bool GetKeyDown(Key key) const;
  bool pointerHeld() const { return held_; }
  Vec2 pointerPosition() const { return position_; }
  // The object whose receiver holds the current press; null when none does.
  GameObject* pressedObject() const;
  int queuedEventCount() const { return static_cast<int>(queue_.size()); }

  // The component that takes a press on `object`: the first live, active and enabled receiver
  // on it or, failing that, its ancestors (a press on a button's label belongs to the button,
  // one on a plug's mesh to the plug). Null when there is none.
  static Component* ReceiverFor(const GameObject& object);

  // Set by the app: the world object under a screen point (camera ray against colliders).
  std::function<GameObject*(Vec2 screen)> worldPicker;

  // Called with each event as Poll hands it out, before it is dispatched, in queue order.
  ListenerId AddObserver(std::function<void(const InputEvent&)> observer);
  bool RemoveObserver(ListenerId id);
  // When set, the source is in charge of the input: each Poll first drops whatever was queued
  // since the last one (the device, handlers) and lets the source queue the frame's events.
  std::function<void(InputSystem&)> source;

  // The application's input (null when none is running).
  static InputSystem* Main();
  static void SetMain(InputSystem* input);

 private:
  void Press(Scene* scene, Vec2 at);
  void Drag(Vec2 at);
  void Release(Scene* scene, Vec2 at);
  Component* ReceiverAt(Scene* scene, Vec2 at) const;
  // The receiver behind `held`, unless it is gone or being destroyed.
  static PointerReceiver* HeldReceiver(const Ref<Component>& held);

  std::vector<InputEvent> queue_;
  ListenerList<InputEvent> observers_;
  std::bitset<static_cast<std::size_t>(Key::Count)> keysDown_;
  bool held_ = false;
  Vec2 position_{0, 0};
  Vec2 pressPosition_{0, 0};
  Ref<Component> receiver_;  // the component that took the held press
};

}  // namespace engine
