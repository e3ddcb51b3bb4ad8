#pragma once
// Value animations: moves, scales, punches and turns of transforms, and any float, Vec3 or
// Color reached through a getter and a setter. The application owns one and calls Update once
// per frame, after routines and before late work.
//
// Timing. A tween starts on its first Update after its delay (one made during an Update waits
// for the next Update); it reads its start value then, so a tween chained from a completion
// starts where the previous one ended. Game-time tweens advance by the game delta and stand
// still at time scale 0; SetUpdate(true) ones advance by real time. Duration 0 jumps to the
// end on the first update and completes, whatever its loops. Every tween eases with
// Ease::OutQuad unless told otherwise.
//
// Targets. A transform tween's target is its Transform: Kill(&transform) stops every move,
// scale, punch and turn of it (Kill(&gameObject) does not). A value tween has no target until
// SetTarget. A tween whose transform, or whose Object target, is being destroyed or is freed
// is dropped silently: no more writes to it and no completion.
//
// Killing runs no completion unless asked to complete: then the tween jumps to its end value
// and completes. Completions run inside Update and may start and kill tweens freely, the
// completing one and its whole target included. Tweens run in pool order, not creation order.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Math.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenPool.h"

namespace engine {

class Object;
class Transform;

class Tweener {
 public:
  Tweener();
  ~Tweener();
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  void Update(double gameDelta, double realDelta);

  TweenHandle Move(Transform& transform, Vec3 world, float duration);
  TweenHandle LocalMove(Transform& transform, Vec3 local, float duration);
  // One axis only: the other two keep whatever they are each frame (a drag may move x and z
  // while the height tweens).
  TweenHandle MoveX(Transform& transform, float x, float duration);
  TweenHandle MoveY(Transform& transform, float y, float duration);
  TweenHandle MoveZ(Transform& transform, float z, float duration);
  TweenHandle LocalMoveX(Transform& transform, float x, float duration);
  TweenHandle LocalMoveY(Transform& transform, float y, float duration);
  TweenHandle LocalMoveZ(Transform& transform, float z, float duration);
  // Adds `delta` over the duration on top of whatever else moves the transform; several stack.
  TweenHandle MoveBy(Transform& transform, Vec3 worldDelta, float duration);
  TweenHandle LocalMoveBy(Transform& transform, Vec3 localDelta, float duration);
  TweenHandle Scale(Transform& transform, Vec3 localScale, float duration);
  // Swings the local scale towards start + punch and back `vibrato` times, fading out, and
  // ends exactly on the start scale. `elasticity` (0..1) scales the swings to the other side.
  TweenHandle PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
  TweenHandle Rotate(Transform& transform, Vec3 eulerDegrees, float duration,
                     RotateMode mode = RotateMode::Shortest);
  TweenHandle LocalRotate(Transform& transform, Vec3 eulerDegrees, float duration,
                          RotateMode mode = RotateMode::Shortest);

  TweenHandle To(std::function<float()> get, std::function<void(float)> set, float end,
                 float duration);
  TweenHandle To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                 float duration);
  TweenHandle To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                 float duration);

  // Kills every tween of `target` and returns how many.
  int Kill(const void* target, bool complete = false);
  int Kill(const Object* target, bool complete = false) {
    return Kill(static_cast<const void*>(target), complete);
  }
  int KillAll(bool complete = false);
  bool IsTweening(const void* target) const;
  bool IsTweening(const Object* target) const { return IsTweening(static_cast<const void*>(target)); }
  int activeCount() const { return active_; }

  // The tweener of the running application (set by Application), or a fallback of its own.
  static Tweener& Main();
  static void SetMain(Tweener* tweener);

 private:
  friend class TweenHandle;
  class BusyScope;

  TweenHandle MoveAxis(Transform& transform, int axis, float value, float duration, bool local);
  TweenHandle RotateTween(Transform& transform, Vec3 euler, float duration, RotateMode mode,
                          bool local);
  TweenRecord& NewRecord(float duration);
  TweenRecord* NewTransformTween(Transform& transform, TweenKind kind, bool local,
                                 float duration);
  TweenHandle NewValueTween(ValueAccessor access, Vec4 end, float duration);
  TweenHandle HandleOf(const TweenRecord* record) const;
  TweenRecord* Find(std::uint32_t index, std::uint32_t generation) {
    return pool_.Find(index, generation);
  }

  void Step(TweenRecord& record, double delta);
  void Complete(TweenRecord& record);
  void KillTween(TweenRecord& record, bool complete);
  void Retire(TweenRecord& record);

  TweenPool pool_;
  std::shared_ptr<TweenerLife> life_;
  std::uint64_t nextStamp_ = 0;
  int busy_ = 0;  // depth of calls that may be running a record's callbacks
  int active_ = 0;
  bool updating_ = false;
};

}  // namespace engine
