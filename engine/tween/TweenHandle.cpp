/*
 * Setters look the record up by slot and generation on each call and write straight into it, so a
 * change to a running tween shows at its next step.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/tween/Tweener.h"

namespace engine {

TweenRecord* TweenHandle::record() const {
  if (!life_ || !life_->tweener) return nullptr;
  return life_->tweener->Find(index_, generation_);
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (TweenRecord* r = record(); r && !r->started) r->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle TweenHandle::SetEase(EaseType ease) const {
  if (TweenRecord* r = record()) r->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  if (TweenRecord* r = record()) {
    // -3 is stored as -1 and 0 as 1, so the Tweener can tell endless tweens by `loops > 0` being
    // false.
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaled) const {
  if (TweenRecord* r = record()) r->unscaled = unscaled;
  return *this;
}

TweenHandle TweenHandle::SetTarget(const void* target) const {
  if (TweenRecord* r = record()) r->key = target;
  return *this;
}

TweenHandle TweenHandle::SetTarget(const Object* target) const {
  if (TweenRecord* r = record()) {
    r->key = target;
    // A transform tween keeps the guard of the transform it writes to, since its raw pointer is
    // used only while that guard holds. A null target frees a value tween of its guard.
    if (r->kind == TweenKind::Value) r->guard = target ? target->lifeline() : nullptr;
  }
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  if (TweenRecord* r = record()) r->onComplete = std::move(callback);
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  if (TweenRecord* r = record()) life_->tweener->KillTween(*r, complete);
}

}  // namespace engine
