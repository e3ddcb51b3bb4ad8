/*
 * Turns canvas points into screen pixels through the first enabled root canvas the scene lists,
 * and counts an object as UI when a root canvas is found for it.
 */
#include "game/script/ScriptTouch.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

bool ScriptTouch::FromCanvas(engine::Vec2 reference, engine::Vec2* screen, std::string* why) const {
  for (const engine::Canvas* canvas : app_.scene().FindObjectsOfType<engine::Canvas>()) {
    if (!canvas->isActiveAndEnabled() || !canvas->isRoot()) continue;
    const engine::Rect area = canvas->ScreenRect();
    // With the area at (0, 60) and a scale of 0.5, reference point (540, 960) lands on pixel (270,
    // 540).
    const float scale = canvas->ScaleFactor();
    *screen = {area.x + reference.x * scale, area.y + reference.y * scale};
    return true;
  }
  *why = "no canvas is shown to place canvas points on";
  return false;
}

bool ScriptTouch::OnCanvas(const engine::GameObject& object) { return engine::Canvas::RootOf(object) != nullptr; }
