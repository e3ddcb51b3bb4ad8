/*
 * Turns queued pointer and key events into receiver callbacks. Poll takes the queue, shows each
 * event to the observers, then drives a small press state: a down picks a receiver and holds it,
 * moves go to that receiver, and an up lets it go and may add a click. Press and release share one
 * lookup, UI first and then the world picker, which is what makes the click test a plain
 * comparison.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/PointerReceiver.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
namespace {

InputSystem* mainInput = nullptr;

}  // namespace

Component* InputSystem::ReceiverFor(const GameObject& object) {
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    for (const auto& component : at->gameObject().components()) {
      if (component->isDestroying() || !component->isActiveAndEnabled()) continue;
      // PointerReceiver is not a Component, so this casts across to the object's other base; on
      // one object the first match in component order wins.
      if (dynamic_cast<PointerReceiver*>(component.get())) return component.get();
    }
  }
  return nullptr;
}

void InputSystem::PointerDown(Vec2 screen) { queue_.push_back({InputEvent::Type::Down, screen}); }
void InputSystem::PointerMove(Vec2 screen) { queue_.push_back({InputEvent::Type::Move, screen}); }
void InputSystem::PointerUp(Vec2 screen) { queue_.push_back({InputEvent::Type::Up, screen}); }
void InputSystem::KeyDown(Key key) { queue_.push_back({InputEvent::Type::Key, {0, 0}, key}); }
void InputSystem::Queue(const InputEvent& event) { queue_.push_back(event); }

ListenerId InputSystem::AddObserver(std::function<void(const InputEvent&)> observer) {
  return observers_.Add(std::move(observer));
}

bool InputSystem::RemoveObserver(ListenerId id) { return observers_.Remove(id); }

void InputSystem::Poll() { Poll(Scene::Current()); }

void InputSystem::Poll(Scene* scene) {
  keysDown_.reset();
  if (source) {
    queue_.clear();
    source(*this);
  }
  std::vector<InputEvent> events;
  // Handlers may queue events while the loop runs; they land in the emptied queue_, so the vector
  // being walked never reallocates.
  events.swap(queue_);
  for (const InputEvent& event : events) {
    observers_.Notify(event);
    switch (event.type) {
      case InputEvent::Type::Down:
        // Released at the last known position, so this release carries a zero delta.
        if (held_) Release(scene, position_);
        Press(scene, event.position);
        break;
      case InputEvent::Type::Move:
        Drag(event.position);
        break;
      case InputEvent::Type::Up:
        if (held_) Release(scene, event.position);
        position_ = event.position;
        break;
      case InputEvent::Type::Key: {
        const auto index = static_cast<std::size_t>(event.key);
        // std::bitset::set throws on an index out of range, so a value such as Key::Count is
        // dropped here.
        if (index < keysDown_.size()) keysDown_.set(index);
        break;
      }
    }
  }
}

bool InputSystem::GetKeyDown(Key key) const {
  const auto index = static_cast<std::size_t>(key);
  return index < keysDown_.size() && keysDown_.test(index);
}

GameObject* InputSystem::pressedObject() const {
  Component* receiver = held_ ? receiver_.get() : nullptr;
  return receiver ? &receiver->gameObject() : nullptr;
}

Component* InputSystem::ReceiverAt(Scene* scene, Vec2 at) const {
  if (scene) {
    // A UI target under the point takes it even with no receiver: nothing behind it is asked.
    if (const Graphic* graphic = UiRaycaster::Raycast(*scene, at)) return ReceiverFor(graphic->gameObject());
  }
  if (worldPicker) {
    if (const GameObject* picked = worldPicker(at)) return ReceiverFor(*picked);
  }
  return nullptr;
}

PointerReceiver* InputSystem::HeldReceiver(const Ref<Component>& held) {
  Component* receiver = held.get();
  if (!receiver || receiver->isDestroying()) return nullptr;
  return dynamic_cast<PointerReceiver*>(receiver);
}

void InputSystem::Press(Scene* scene, Vec2 at) {
  held_ = true;
  position_ = pressPosition_ = at;
  receiver_ = ReceiverAt(scene, at);
  if (PointerReceiver* receiver = HeldReceiver(receiver_)) {
    receiver->OnPointerDown({at, at, {0, 0}, &receiver_->gameObject()});
  }
}

void InputSystem::Drag(Vec2 at) {
  // Press at (10,10), then moves to (13,10) and (13,14), give deltas (3,0) and (0,4); a repeat of
  // (13,14) gives no OnDrag. The position is followed even with nothing held.
  const Vec2 delta = at - position_;
  position_ = at;
  if (!held_ || delta == Vec2{0, 0}) return;
  if (PointerReceiver* receiver = HeldReceiver(receiver_)) {
    receiver->OnDrag({at, pressPosition_, delta, &receiver_->gameObject()});
  }
}

void InputSystem::Release(Scene* scene, Vec2 at) {
  const Vec2 delta = at - position_;
  position_ = at;
  // The press is cleared before any callback, so a handler already sees pointerHeld() false; the
  // local copy keeps the receiver for the calls below.
  held_ = false;
  const Ref<Component> pressed = receiver_;
  receiver_ = nullptr;
  PointerReceiver* receiver = HeldReceiver(pressed);
  if (!receiver) return;
  // Decided before OnPointerUp runs: a drop handler may move things under the pointer.
  const bool overSame = ReceiverAt(scene, at) == pressed.get();
  const PointerEvent event{at, pressPosition_, delta, &pressed->gameObject()};
  receiver->OnPointerUp(event);
  // OnPointerUp may have destroyed the receiver, so it is looked up again before the click.
  if (overSame && HeldReceiver(pressed)) receiver->OnClick(event);
}

InputSystem* InputSystem::Main() { return mainInput; }

void InputSystem::SetMain(InputSystem* input) { mainInput = input; }

}  // namespace engine
