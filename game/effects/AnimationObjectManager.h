#pragma once
// Two scale animations for scene objects, on the application's tweener with its default ease:
// a shrink (a small pop, then a collapse to nothing) and a growth (from nothing past the
// target size, then a settle on it). Both act on the object itself, or with `onParent` on each
// active direct child instead (grandchildren are left alone); `onComplete` then goes to the
// first child that is actually animated, so it runs once, or never when no child moves. An
// animation cut short by another tween kill on the object does not run its completion.
// Scales compare exactly, component by component, without tolerance.
#include <functional>

#include "engine/base/Math.h"

namespace engine {
class Transform;
}

namespace Anim {

class AnimationObjectManager {
 public:
  using Action = std::function<void()>;

  // 1.5 x `duration` in all: up by 0.15 on each axis over half the duration, then down to
  // zero. An object already at scale zero is skipped.
  static void Shrinked(engine::Transform& transform, float duration, bool onParent,
                       Action onComplete = {});
  // The collapse stage alone: scale to zero over `duration`, then `onComplete`.
  // `normalSize` and `onParent` are taken for symmetry with Shrinked and not used.
  static void _Shrinked(engine::Transform& transform, engine::Vec3 normalSize, float duration,
                        bool onParent, Action onComplete = {});

  // Shows the object, then 2 x `duration` in all: from zero to `targetSize` + 0.15 on each axis,
  // then settles on `targetSize`, each stage `duration` long. With `onParent` a child already at
  // `targetSize` is skipped; without it, only an object at zero asked to grow to zero is.
  static void Growth(engine::Transform& transform, engine::Vec3 targetSize, float duration,
                     bool onParent, Action onComplete = {});
  // The settle stage alone: scale to `targetSize` over `duration`, then `onComplete`.
  static void _Growth(engine::Transform& transform, engine::Vec3 targetSize, float duration,
                      Action onComplete = {});

 private:
  static void ShrinkOne(engine::Transform& transform, float duration, Action onComplete);
  static void GrowOne(engine::Transform& transform, engine::Vec3 targetSize, float duration,
                      Action onComplete);
};

}  // namespace Anim
