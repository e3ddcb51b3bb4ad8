#include "game/script/ScriptTouch.h"

#include <cstdio>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycaster.h"

namespace {

std::string PointText(engine::Vec2 at) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", at.x, at.y);
  return text;
}

}  // namespace

bool ScriptTouch::FromCanvas(engine::Vec2 reference, engine::Vec2* screen, std::string* why) const {
  for (const engine::Canvas* canvas : app_.scene().FindObjectsOfType<engine::Canvas>()) {
    if (!canvas->isActiveAndEnabled() || !canvas->isRoot()) continue;
    const engine::Rect area = canvas->ScreenRect();
    const float scale = canvas->ScaleFactor();
    *screen = {area.x + reference.x * scale, area.y + reference.y * scale};
    return true;
  }
  *why = "no canvas is shown to place canvas points on";
  return false;
}

bool ScriptTouch::OnCanvas(const engine::GameObject& object) { return engine::Canvas::RootOf(object) != nullptr; }

bool ScriptTouch::WorldPoint(const engine::GameObject& object, engine::Vec2* at, std::string* why) const {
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
  if (screen.z <= 0 || point.x < 0 || point.y < 0 || point.x >= static_cast<float>(display.width()) ||
      point.y >= static_cast<float>(display.height())) {
    *why = name + " is not on screen (the camera shows it at " + PointText(point) + ")";
    return false;
  }
  if (const engine::Graphic* top = engine::UiRaycaster::Raycast(app_.scene(), point)) {
    *why = name + " is covered at " + PointText(point) + " by " + top->gameObject().path();
    return false;
  }
  const auto& picker = app_.input().worldPicker;
  const engine::GameObject* picked = picker ? picker(point) : nullptr;
  if (!picked || engine::InputSystem::ReceiverFor(*picked) != wanted) {
    *why = name + " is not under the finger at " + PointText(point) + " (" +
           (picked ? "it picks " + picked->path() : std::string("it picks nothing")) + ")";
    return false;
  }
  *at = point;
  return true;
}

std::string ScriptTouch::WhyNotTappableInWorld(const engine::GameObject& object) const {
  engine::Vec2 at;
  std::string why;
  return WorldPoint(object, &at, &why) ? std::string() : why;
}

std::string ScriptTouch::TapInWorld(const engine::GameObject& object) {
  engine::Vec2 at;
  std::string why;
  if (!WorldPoint(object, &at, &why)) return why;
  app_.input().PointerDown(at);
  app_.AdvanceFrame();
  app_.input().PointerUp(at);
  app_.AdvanceFrame();
  return {};
}
