/*
 * Plays pop-in and pop-out scale animations on one transform or on its active children. Shrinked
 * and Growth choose the targets, ShrinkOne and GrowOne start a first tween that overshoots the
 * size, and that tween's completion starts the second through _Shrinked or _Growth. The caller's
 * callback travels along the chain and runs after the second tween. With several children it
 * belongs to the first one animated, so it does not wait for the others.
 */
#include "game/effects/AnimationObjectManager.h"

#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweener.h"

namespace Anim {

namespace {

constexpr float OVERSHOOT = 0.15f;

// The comparison is exact: a scale that is off by a rounding error counts as different and gets
// animated.
bool SameScale(engine::Vec3 a, engine::Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool IsZero(engine::Vec3 scale) { return SameScale(scale, engine::Vec3(0.0f)); }

// A copy, so completions that reparent children cannot disturb the walk.
std::vector<engine::Transform*> ActiveChildren(const engine::Transform& transform) {
  std::vector<engine::Transform*> active;
  for (engine::Transform* child : transform.children()) {
    if (child->gameObject().activeSelf()) active.push_back(child);
  }
  return active;
}

}  // namespace

void AnimationObjectManager::Shrinked(engine::Transform& transform, float duration,
                                      bool onParent, Action onComplete) {
  if (!onParent) {
    // A transform already at zero has nothing to shrink, so no tween starts and onComplete does
    // not run. The same holds below when no child qualifies.
    if (!IsZero(transform.localScale())) ShrinkOne(transform, duration, std::move(onComplete));
    return;
  }
  for (engine::Transform* child : ActiveChildren(transform)) {
    if (IsZero(child->localScale())) continue;
    ShrinkOne(*child, duration, std::move(onComplete));
    onComplete = nullptr;  // only the first animated child carries it
  }
}

void AnimationObjectManager::_Shrinked(engine::Transform& transform, engine::Vec3 /*normalSize*/,
                                       float duration, bool /*onParent*/, Action onComplete) {
  auto tween = engine::Tweener::Main().Scale(transform, engine::Vec3(0.0f), duration);
  if (onComplete) tween.OnComplete(std::move(onComplete));
}

void AnimationObjectManager::ShrinkOne(engine::Transform& transform, float duration,
                                       Action onComplete) {
  // Read before the first tween changes it, as the swell is measured from the current size.
  const engine::Vec3 normalSize = transform.localScale();
  engine::Tweener& tweener = engine::Tweener::Main();
  tweener.Kill(&transform);
  engine::Transform* target = &transform;
  // The swell takes half of `duration` and the shrink all of it: with 0.4 s that is 0.2 s up and
  // 0.4 s down, 0.6 s in total.
  tweener.Scale(transform, normalSize + engine::Vec3(OVERSHOOT), duration * 0.5f)
      .OnComplete([target, normalSize, duration, action = std::move(onComplete)]() mutable {
        // The lambda is mutable so that the callback can be moved out of it; in a const lambda
        // std::move would only copy.
        _Shrinked(*target, normalSize, duration, false, std::move(action));
      });
}

void AnimationObjectManager::Growth(engine::Transform& transform, engine::Vec3 targetSize,
                                    float duration, bool onParent, Action onComplete) {
  // Only this object is switched on. Children that are themselves inactive stay so, and
  // ActiveChildren passes over them.
  transform.gameObject().SetActive(true);
  if (!onParent) {
    if (IsZero(transform.localScale()) && IsZero(targetSize)) return;
    // Unlike the children below, a single transform already at its target size is not skipped: it
    // drops to zero and grows again.
    GrowOne(transform, targetSize, duration, std::move(onComplete));
    return;
  }
  for (engine::Transform* child : ActiveChildren(transform)) {
    if (SameScale(child->localScale(), targetSize)) continue;
    GrowOne(*child, targetSize, duration, std::move(onComplete));
    onComplete = nullptr;  // only the first animated child carries it
  }
}

void AnimationObjectManager::_Growth(engine::Transform& transform, engine::Vec3 targetSize,
                                     float duration, Action onComplete) {
  auto tween = engine::Tweener::Main().Scale(transform, targetSize, duration);
  if (onComplete) tween.OnComplete(std::move(onComplete));
}

void AnimationObjectManager::GrowOne(engine::Transform& transform, engine::Vec3 targetSize,
                                     float duration, Action onComplete) {
  // Growth starts from zero whatever the current scale, so the object vanishes for a moment if it
  // was visible.
  transform.SetLocalScale(engine::Vec3(0.0f));
  engine::Tweener& tweener = engine::Tweener::Main();
  tweener.Kill(&transform);
  engine::Transform* target = &transform;
  // Both stages last the full `duration`: with 0.4 s and a target of 1, the scale rises to 1.15 in
  // 0.4 s and settles to 1 in another 0.4 s.
  tweener.Scale(transform, targetSize + engine::Vec3(OVERSHOOT), duration)
      .OnComplete([target, targetSize, duration, action = std::move(onComplete)]() mutable {
        _Growth(*target, targetSize, duration, std::move(action));
      });
}

}  // namespace Anim
