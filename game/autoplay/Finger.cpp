/*
 * Plays taps and drags by queuing pointer events on the application's input, at most one per
 * Continue call. A gesture first needs a screen point: UI objects use the centre of their rect,
 * while plugs and world objects go through PickPoint, which asks the UI raycast and then the world
 * picker. Press stores the point in at_, and phase_ then steers Continue to a release or to
 * DragStep, which moves at_ until it calls Release. Wait for busy() to turn false before starting
 * another gesture, because they all share at_ and phase_.
 */
#include "game/autoplay/Finger.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/app/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycaster.h"
#include "game/board/Controller.h"
#include "game/board/Holder.h"
#include "game/board/Plug.h"

namespace {

// Move events per drag at most, and how close (world units) the plug must hang over the
// socket before the finger lets go.
constexpr int kMaxDragSteps = 16;
constexpr float kOverSocket = 0.02f;

std::string PointText(engine::Vec2 at) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", at.x, at.y);
  return text;
}

// Distance over the board with height ignored, because a dragged plug hangs above its socket and
// would otherwise never count as being there.
float Across(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Where to try pressing a plug: its centre first, then spots on the top of its collider, in
// case a rope or a neighbour hides the centre from the camera.
std::vector<engine::Vec3> CandidatePoints(const Plug& plug) {
  const engine::Transform& at = plug.transform();
  std::vector<engine::Vec3> points{at.position()};
  const auto* box = plug.gameObject().GetComponent<engine::BoxCollider>();
  const engine::Vec3 centre = box ? box->center : engine::Vec3(0, 0, 0);
  // A plug without a box collider is treated as a unit cube around its origin.
  const engine::Vec3 half = (box ? box->size : engine::Vec3(1, 1, 1)) * 0.5f;
  for (const float z : {0.0f, 0.6f, -0.6f}) {
    for (const float x : {0.0f, 0.6f, -0.6f}) {
      // Stays inside the box's edges: for a size of (2, 1, 2) the half is (1, 0.5, 1), so the
      // spots lie at x and z of 0 or 0.6 either way and at 0.45 up. The middle comes first because
      // PickPoint takes the first spot that works.
      points.push_back(at.TransformPoint(centre + engine::Vec3(half.x * x, half.y * 0.9f, half.z * z)));
    }
  }
  return points;
}

}  // namespace

std::string Finger::WhyNotTappable(const engine::GameObject& object) const {
  const std::string name = object.path();
  if (!object.activeInHierarchy()) return name + " is hidden";
  if (const auto* widget = object.GetComponent<engine::Selectable>(); widget && !widget->IsInteractable()) {
    return name + " is not interactable";
  }
  const engine::Rect rect = engine::RectTransform::ScreenRectOf(object);
  const engine::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
  const engine::Graphic* top = engine::UiRaycaster::Raycast(app_.scene(), centre);
  if (!top) return "nothing on screen takes a touch at " + PointText(centre) + ", the centre of " + name;
  const engine::Component* wanted = engine::InputSystem::ReceiverFor(object);
  // Receivers are compared, not objects, so a hit on another graphic still counts when its touches
  // go to the same component. The null test comes first because two missing receivers would
  // otherwise compare as equal.
  if (!wanted || engine::InputSystem::ReceiverFor(top->gameObject()) != wanted) {
    return name + " is covered at " + PointText(centre) + " by " + top->gameObject().path();
  }
  return {};
}

std::string Finger::Tap(const engine::GameObject& object) {
  std::string why = WhyNotTappable(object);
  if (!why.empty()) return why;
  const engine::Rect rect = engine::RectTransform::ScreenRectOf(object);
  TapAt({rect.x + rect.width / 2, rect.y + rect.height / 2});
  return {};
}

void Finger::TapAt(engine::Vec2 at) {
  Press(at);
  // The release waits for the next Continue, so press and release land in different frames.
  phase_ = Phase::Pressed;
}

void Finger::Press(engine::Vec2 at) {
  at_ = at;
  app_.input().PointerDown(at);
}

void Finger::Release() {
  app_.input().PointerUp(at_);
  // Released is not yet Idle: the frame that handles the release still has to run, and the next
  // Continue call ends the gesture.
  phase_ = Phase::Released;
}

bool Finger::Continue() {
  switch (phase_) {
    case Phase::Idle:
      return false;
    case Phase::Pressed:
      Release();
      return true;
    case Phase::Dragging:
      // DragStep may call Release itself and so change phase_; either way an event was queued,
      // hence true.
      DragStep();
      return true;
    case Phase::Released:
      phase_ = Phase::Idle;
      moving_ = nullptr;
      handler_ = nullptr;
      socket_ = nullptr;
      camera_ = nullptr;
      return false;
  }
  return false;
}

bool Finger::PressPoint(const Plug& plug, engine::Vec2* at, std::string* why) const {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) {
    *why = "there is no main camera to see " + plug.gameObject().path() + " through";
    return false;
  }
  return PickPoint(*camera, plug.gameObject().path(), CandidatePoints(plug), plug.controller.get(), at, why);
}

bool Finger::PickPoint(const engine::Camera& camera, const std::string& name, const std::vector<engine::Vec3>& points,
                       const engine::Component* wanted, engine::Vec2* at, std::string* why) const {
  std::string first;
  for (const engine::Vec3& world : points) {
    const engine::Vec3 screen = camera.WorldToScreenPoint(world);
    const engine::Vec2 point{screen.x, screen.y};
    std::string problem;
    // UI is asked first, and a graphic at the point rules it out whatever the world picker would
    // find behind it.
    if (const engine::Graphic* top = engine::UiRaycaster::Raycast(app_.scene(), point)) {
      problem = name + " is covered at " + PointText(point) + " by " + top->gameObject().path();
    } else {
      const auto& picker = app_.input().worldPicker;
      const engine::GameObject* picked = picker ? picker(point) : nullptr;
      // With no picker set, or with a null wanted, no point can pass.
      if (picked && wanted && engine::InputSystem::ReceiverFor(*picked) == wanted) {
        *at = point;
        return true;
      }
      problem = name + " is not under the finger at " + PointText(point) + " (" +
                (picked ? "it picks " + picked->path() : std::string("it picks nothing")) + ")";
    }
    // Only the first failure is kept; for a plug that is its centre, the spot that says most about
    // what is in the way.
    if (first.empty()) first = problem;
  }
  *why = first;
  return false;
}

bool Finger::WorldPoint(const engine::GameObject& object, engine::Vec2* at, std::string* why) const {
  const std::string name = object.path();
  if (!object.activeInHierarchy()) {
    *why = name + " is hidden";
    return false;
  }
  const engine::Component* wanted = engine::InputSystem::ReceiverFor(object);
  if (!wanted) {
    *why = "nothing on " + name + " or above it takes a touch";
    return false;
  }
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) {
    *why = "there is no main camera to see " + name + " through";
    return false;
  }
  const engine::Vec3 screen = camera->WorldToScreenPoint(object.transform().position());
  const engine::Vec2 point{screen.x, screen.y};
  const engine::Display& display = engine::Display::Main();
  // The depth test is needed because a point behind the camera can still project to x and y inside
  // the screen. The far edges are excluded: on a display 1080 wide, x = 1079 passes and 1080 does
  // not.
  if (screen.z <= 0 || point.x < 0 || point.y < 0 || point.x >= static_cast<float>(display.width()) ||
      point.y >= static_cast<float>(display.height())) {
    *why = name + " is not on screen (the camera shows it at " + PointText(point) + ")";
    return false;
  }
  // Just the object's position is tried, without the fallback spots that a plug gets.
  return PickPoint(*camera, name, {object.transform().position()}, wanted, at, why);
}

std::string Finger::WhyNotTappableInWorld(const engine::GameObject& object) const {
  engine::Vec2 at;
  std::string why;
  return WorldPoint(object, &at, &why) ? std::string() : why;
}

std::string Finger::TapInWorld(const engine::GameObject& object) {
  engine::Vec2 at;
  std::string why;
  if (!WorldPoint(object, &at, &why)) return why;
  TapAt(at);
  return {};
}

std::string Finger::WhyNotDraggable(const Plug& plug) const {
  if (!plug.gameObject().activeInHierarchy()) return plug.gameObject().path() + " is hidden";
  if (!plug.controller) return plug.gameObject().path() + " has no drag handler";
  engine::Vec2 at;
  std::string why;
  return PressPoint(plug, &at, &why) ? std::string() : why;
}

std::string Finger::Drag(const Plug& plug, const Holder& socket) {
  engine::Vec2 at;
  std::string why;
  // Tested before PressPoint, which uses the controller as the wanted receiver: a null there would
  // fail at each spot with a misleading reason.
  if (!plug.controller) return plug.gameObject().path() + " has no drag handler";
  if (!PressPoint(plug, &at, &why)) return why;
  camera_ = engine::Camera::Main();
  moving_ = &plug.transform();
  handler_ = plug.controller.get();
  socket_ = &socket.transform();
  step_ = 0;
  Press(at);
  phase_ = Phase::Dragging;
  return {};
}

void Finger::DragStep() {
  // The socket is looked at once the press has landed, as a finger aims after touching down.
  if (step_ == 0) {
    // With the socket gone there is nothing to aim at, so the plug is let go where it was pressed.
    if (!socket_) return Release();
    goal_ = socket_->position();
  }
  // Calls with step_ 0 to 15 may move, so a plug that never gets close is released on the 17th
  // call. Losing the plug, its handler or the camera midway also leads to the release, which keeps
  // the finger from staying down.
  if (step_ < kMaxDragSteps && moving_ && handler_ && camera_) {
    // The press keeps the gap between the finger and the plug; aim the finger that far off the
    // socket, at the plug's own depth, so the plug itself comes to hang over the socket.
    const engine::Vec3 plugAt = moving_->position();
    // The first step moves even if the plug is already over the socket, so a drag with its objects
    // intact has at least one move event.
    if (step_ == 0 || Across(plugAt, goal_) >= kOverSocket) {
      const engine::Vec3 gap = handler_->screenPoint;
      // With the goal at (3, 0, 1), the plug at height 0.5 and a gap of (0.2, 0.1, -0.1), the
      // finger aims at (3.2, 0.6, 0.9).
      const engine::Vec3 aim{goal_.x + gap.x, plugAt.y + gap.y, goal_.z + gap.z};
      const engine::Vec3 screen = camera_->WorldToScreenPoint(aim);
      // Kept in at_ so that Release lifts the finger at the last point it moved to.
      at_ = {screen.x, screen.y};
      app_.input().PointerMove(at_);
      ++step_;
      return;
    }
  }
  Release();
}
