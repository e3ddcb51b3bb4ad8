#pragma once
// One tween's state, as the Tweener keeps it in its pool. Game code never sees a record; it
// holds a TweenHandle, which finds the record by slot and generation.
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Transform;

enum class TweenKind : std::uint8_t {
  Position,        // absolute, all three axes
  AxisPosition,    // absolute, one axis; the other two are read back each frame
  PositionBy,      // adds its delta over time on top of whatever else moves the transform
  Scale,           // local scale
  PunchScale,      // swings around the start scale and returns to it
  RotateShortest,  // slerp to the target orientation
  RotateFullTurn,  // literal Euler angle interpolation
  Value,           // any float, Vec3 or Color through a getter and a setter
};

template <class T>
struct ValueAccess {
  std::function<T()> get;
  std::function<void(T)> set;
};
using ValueAccessor =
    std::variant<std::monostate, ValueAccess<float>, ValueAccess<Vec3>, ValueAccess<Color>>;

struct TweenRecord {
  // Reads the start value from the target (when the tween starts, after its delay).
  void Capture();
  // Writes the value at eased progress `eased` (0 start, 1 end; overshoot allowed).
  void Apply(float eased);
  // Eased progress of the current loop, backwards on the odd loops of a yoyo.
  float EasedProgress() const;
  // The object it writes to (or was tied to by SetTarget) is being destroyed or is freed.
  bool TargetGone() const {
    return guard && (guard->object == nullptr || guard->object->isDestroying());
  }

  // Pool bookkeeping.
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  std::uint64_t stamp = 0;  // creation order: tweens made during a pass wait for the next one
  bool live = false;

  bool started = false;
  bool local = false;
  bool unscaled = false;
  TweenKind kind = TweenKind::Value;
  EaseType ease = EaseType::OutQuad;
  LoopType loopType = LoopType::Restart;
  std::uint8_t axis = 0;
  int loops = 1;        // plays in all; -1 forever
  int loopsDone = 0;    // for endless loops only its parity is kept
  double delay = 0;     // left before the start
  double duration = 0;  // of one loop
  double elapsed = 0;   // into the current loop

  const void* key = nullptr;        // what Kill(target) matches
  std::shared_ptr<Lifeline> guard;  // drops the tween when this object goes
  Transform* transform = nullptr;   // the target of transform tweens; read only while guarded

  // Start and end as packed floats: xyz for positions, scales and angles, x for a float,
  // rgba for a colour. PositionBy keeps its delta in `to`, PunchScale its punch.
  Vec4 from{0.0f};
  Vec4 to{0.0f};
  Vec3 applied{0.0f};  // how much of its delta a PositionBy has added so far
  Quat fromRotation = glm::identity<Quat>();
  Quat toRotation = glm::identity<Quat>();
  int vibrato = 10;
  float elasticity = 1.0f;

  ValueAccessor access;
  std::function<void()> onComplete;
};

}  // namespace engine
