#pragma once
// Which UI graphic a screen point lands on. UI draws in hierarchy order (depth-first over the
// roots in order, children after their parent, later siblings over earlier ones), so the
// topmost graphic is the last one in that order that
//   - sits under an enabled canvas, on an active object, and is itself enabled,
//   - has raycastTarget on,
//   - contains the point in its screen rect (edges included),
//   - is not under an enabled CanvasGroup with blocksRaycasts off.
// A graphic takes the point whatever its colour or alpha: a clear full-screen image on top is
// an input blocker.
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Graphic;
class Scene;

class UiRaycaster {
 public:
  // The topmost graphic under `screen`, or null.
  static Graphic* Raycast(const Scene& scene, Vec2 screen);
  // Every graphic under `screen`, topmost first.
  static std::vector<Graphic*> RaycastAll(const Scene& scene, Vec2 screen);
};

}  // namespace engine
