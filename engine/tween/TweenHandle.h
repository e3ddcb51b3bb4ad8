#pragma once
// A handle to a tween made by a Tweener. Cheap to copy and never dangling: once the tween has
// finished or been killed, or its Tweener is gone, the handle reads as inactive and its setters
// do nothing. Setters return the handle, so a tween is set up in one chain:
//   tweener.Move(t, goal, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] { ... });
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Object;
class Tweener;
struct TweenRecord;

// Shared between a Tweener and its handles; `tweener` is null once it is destroyed.
struct TweenerLife {
  Tweener* tweener;
};

class TweenHandle {
 public:
  TweenHandle() = default;

  bool isActive() const { return record() != nullptr; }
  explicit operator bool() const { return isActive(); }

  // Seconds to wait before starting; only before the tween has started.
  TweenHandle SetDelay(float seconds) const;
  TweenHandle SetEase(EaseType ease) const;
  // Plays in all (1 once, -1 forever; 0 reads as 1). Endless loops never complete.
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // True: advances by real time, so it runs while the game is paused.
  TweenHandle SetUpdate(bool unscaled) const;
  // The key Kill(target) matches. An Object target also guards a value tween: it is dropped
  // when that object is destroyed. On a transform tween only the key changes.
  TweenHandle SetTarget(const void* target) const;
  TweenHandle SetTarget(const Object* target) const;
  TweenHandle OnComplete(std::function<void()> callback) const;
  // Stops the tween; with `complete` it first jumps to its end value and runs its completion.
  void Kill(bool complete = false) const;

 private:
  friend class Tweener;
  TweenHandle(std::shared_ptr<TweenerLife> life, std::uint32_t index, std::uint32_t generation)
      : life_(std::move(life)), index_(index), generation_(generation) {}
  TweenRecord* record() const;

  std::shared_ptr<TweenerLife> life_;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
