/*
 * Makes tweens in the pool, steps the live ones on Update and retires them when they finish, are
 * killed or lose their target. The factory methods lead to NewRecord, which stamps and counts a
 * record, and return a handle to it. Step runs down the delay, captures the start value, advances
 * the loops and applies the eased value, leaving the end to Complete. Getters, setters and
 * completions can call back in, so a BusyScope holds retired records back until the outermost call
 * ends, and `live` is tested again where more work follows such a call.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
Tweener* mainTweener = nullptr;
// Sums of frame deltas drift by a few ulps; a delay or loop ends when within this much of due,
// so 0.1 s tweens fed 1/60 s frames finish on the frame a person would expect.
constexpr double TweenTimeTolerance = 1e-9;

// Durations and delays arrive as floats: 0.1f is 0.1 plus 1.5e-9, which alone would cost a
// 0.1 s tween a seventh frame at 60 fps. Allow one float step of the value on top of the sum
// drift.
double ToleranceFor(double seconds) { return std::max(TweenTimeTolerance, seconds * 1.2e-7); }
}  // namespace

// A stretch in which the tweener may be running a record's callbacks. Records retired inside
// keep their callbacks (one of them may be on the stack) until the outermost stretch ends.
class Tweener::BusyScope {
 public:
  explicit BusyScope(Tweener& owner, bool updating = false)
      : owner_(owner), updating_(updating) {
    ++owner_.busy_;
    if (updating_) owner_.updating_ = true;
  }
  ~BusyScope() {
    if (updating_) owner_.updating_ = false;
    // A Kill made by a completion during Update brings the count back to 1, not 0, so the release
    // waits for Update's own scope.
    if (--owner_.busy_ == 0) owner_.pool_.ReleaseRetired();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  Tweener& owner_;
  bool updating_;
};

Tweener::Tweener() : life_(std::make_shared<TweenerLife>(TweenerLife{this})) {}

Tweener::~Tweener() {
  // Members are destroyed after this body, so handles held by captured objects already read as
  // inactive when the pool goes.
  life_->tweener = nullptr;
  if (mainTweener == this) mainTweener = nullptr;
}

Tweener& Tweener::Main() {
  static Tweener fallback;
  return mainTweener ? *mainTweener : fallback;
}

void Tweener::SetMain(Tweener* tweener) { mainTweener = tweener; }

void Tweener::Update(double gameDelta, double realDelta) {
  // A callback calling Update would step every tween twice in one frame.
  if (updating_) {
    Log::Error("Tweener::Update called from inside a tween callback; ignored");
    return;
  }
  BusyScope busy(*this, true);
  // A negative or NaN delta counts as 0, as `std::max` returns its first argument when the
  // comparison fails.
  const double game = std::max(0.0, gameDelta);
  const double real = std::max(0.0, realDelta);
  // The slot count alone would not hold back new tweens, since one started in a callback may take
  // a free slot further on; its stamp marks it as too new for this pass.
  const std::uint64_t madeBefore = nextStamp_;
  const std::uint32_t count = pool_.size();
  for (std::uint32_t i = 0; i < count; ++i) {
    TweenRecord& record = pool_[i];
    if (!record.live || record.stamp >= madeBefore) continue;
    Step(record, record.unscaled ? real : game);
  }
}

void Tweener::Step(TweenRecord& r, double delta) {
  if (r.TargetGone()) {
    Retire(r);
    return;
  }
  if (!r.started) {
    if (r.delay > delta + ToleranceFor(r.delay)) {
      r.delay -= delta;
      return;
    }
    // With 0.02 s of delay left, a 0.05 s frame puts 0.03 s into the first loop.
    delta = std::max(0.0, delta - r.delay);  // what is left of the frame counts
    r.delay = 0;
    // Set before Capture, so a getter that kills this tween with completion goes on to Complete
    // instead of capturing again.
    r.started = true;
    r.Capture();
    if (!r.live) return;  // its getter killed it
  }
  // There is no length to divide by, so the tween completes in its first step, whatever its loop
  // count.
  if (r.duration <= 0) {
    Complete(r);
    return;
  }
  r.elapsed += delta;
  const double tolerance = ToleranceFor(r.duration);
  if (r.elapsed + tolerance >= r.duration) {
    // One long frame can pass several loops: 0.25 s into a 0.1 s loop gives 2, leaving 0.05 s
    // elapsed.
    const double passed = std::floor((r.elapsed + tolerance) / r.duration);
    if (r.loops > 0 && r.loopsDone + passed >= r.loops) {
      Complete(r);
      return;
    }
    // The tolerance can count a loop slightly before it is due, which would leave a tiny negative
    // remainder.
    r.elapsed = std::max(0.0, r.elapsed - passed * r.duration);
    const double done = r.loopsDone + passed;
    // Endless loops keep 0 or 1, enough for a yoyo's direction, so the count cannot outgrow an
    // int.
    r.loopsDone = static_cast<int>(r.loops > 0 ? done : std::fmod(done, 2.0));
  }
  r.Apply(r.EasedProgress());
}

void Tweener::Complete(TweenRecord& r) {
  // The index of the last loop decides the end value: a yoyo of 2 ends on loop 1, backwards, at
  // its start value. An endless tween keeps its parity and ends the loop it is in.
  if (r.loops > 0) r.loopsDone = r.loops - 1;
  r.elapsed = r.duration;
  r.Apply(r.EasedProgress());
  if (!r.live) return;  // its setter killed it
  // Retired before the completion runs, so in there the handle reads as inactive and a Kill cannot
  // complete this tween twice.
  Retire(r);
  // Run in place: the record is retired, not released, so its callback stays where it is
  // while it starts or kills other tweens.
  if (r.onComplete) r.onComplete();
}

void Tweener::Retire(TweenRecord& r) {
  if (!r.live) return;
  pool_.Retire(r);
  --active_;
}

void Tweener::KillTween(TweenRecord& r, bool complete) {
  BusyScope busy(*this);
  if (!complete || r.TargetGone()) {
    Retire(r);
    return;
  }
  if (!r.started) {
    r.started = true;
    r.delay = 0;
    // Without a capture, a PunchScale would finish on the zero that `from` starts with instead of
    // the transform's scale.
    r.Capture();
    if (!r.live) return;
  }
  Complete(r);
}

int Tweener::Kill(const void* target, bool complete) {
  if (!target) return 0;  // untargeted value tweens are not one group
  BusyScope busy(*this);
  const std::uint64_t madeBefore = nextStamp_;  // tweens its completions start survive it
  const std::uint32_t count = pool_.size();
  int killed = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    TweenRecord& record = pool_[i];
    // A completion may already have killed later matches; those are no longer live and are not
    // counted.
    if (!record.live || record.key != target || record.stamp >= madeBefore) continue;
    ++killed;
    KillTween(record, complete);
  }
  return killed;
}

int Tweener::KillAll(bool complete) {
  BusyScope busy(*this);
  const std::uint64_t madeBefore = nextStamp_;
  const std::uint32_t count = pool_.size();
  int killed = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    TweenRecord& record = pool_[i];
    if (!record.live || record.stamp >= madeBefore) continue;
    ++killed;
    KillTween(record, complete);
  }
  return killed;
}

bool Tweener::IsTweening(const void* target) const {
  if (!target) return false;
  for (std::uint32_t i = 0; i < pool_.size(); ++i) {
    const TweenRecord& record = pool_[i];
    if (record.live && record.key == target) return true;
  }
  return false;
}

TweenRecord& Tweener::NewRecord(float duration) {
  TweenRecord& r = pool_.Acquire();
  r.stamp = nextStamp_++;
  r.duration = std::max(0.0f, duration);  // NaN too reads as 0
  ++active_;
  return r;
}

TweenRecord* Tweener::NewTransformTween(Transform& transform, TweenKind kind, bool local,
                                        float duration) {
  // Like a routine started on a destroyed object, it would only be dropped unrun.
  if (transform.isDestroying()) return nullptr;
  TweenRecord& r = NewRecord(duration);
  r.kind = kind;
  r.local = local;
  r.transform = &transform;
  // Kill compares bare addresses, and a base's address can differ from the derived object's, so
  // the key is the Object pointer, as in SetTarget.
  r.key = static_cast<const Object*>(&transform);
  r.guard = transform.lifeline();
  return &r;
}

TweenHandle Tweener::HandleOf(const TweenRecord* record) const {
  return record ? TweenHandle(life_, record->index, record->generation) : TweenHandle{};
}

TweenHandle Tweener::Move(Transform& transform, Vec3 world, float duration) {
  // Only the end is stored here; the start is read once the delay has run, so a delayed move
  // leaves from wherever the transform is then.
  TweenRecord* r = NewTransformTween(transform, TweenKind::Position, false, duration);
  if (r) r->to = Vec4(world, 0.0f);
  return HandleOf(r);
}

TweenHandle Tweener::LocalMove(Transform& transform, Vec3 local, float duration) {
  TweenRecord* r = NewTransformTween(transform, TweenKind::Position, true, duration);
  if (r) r->to = Vec4(local, 0.0f);
  return HandleOf(r);
}

TweenHandle Tweener::MoveX(Transform& transform, float x, float duration) {
  return MoveAxis(transform, 0, x, duration, false);
}

TweenHandle Tweener::MoveY(Transform& transform, float y, float duration) {
  return MoveAxis(transform, 1, y, duration, false);
}

TweenHandle Tweener::MoveZ(Transform& transform, float z, float duration) {
  return MoveAxis(transform, 2, z, duration, false);
}

TweenHandle Tweener::LocalMoveX(Transform& transform, float x, float duration) {
  return MoveAxis(transform, 0, x, duration, true);
}

TweenHandle Tweener::LocalMoveY(Transform& transform, float y, float duration) {
  return MoveAxis(transform, 1, y, duration, true);
}

TweenHandle Tweener::LocalMoveZ(Transform& transform, float z, float duration) {
  return MoveAxis(transform, 2, z, duration, true);
}

TweenHandle Tweener::MoveAxis(Transform& transform, int axis, float value, float duration,
                              bool local) {
  TweenRecord* r = NewTransformTween(transform, TweenKind::AxisPosition, local, duration);
  if (r) {
    r->axis = static_cast<std::uint8_t>(std::clamp(axis, 0, 2));
    r->to.x = value;
  }
  return HandleOf(r);
}

TweenHandle Tweener::MoveBy(Transform& transform, Vec3 worldDelta, float duration) {
  TweenRecord* r = NewTransformTween(transform, TweenKind::PositionBy, false, duration);
  // Two of these on one transform add up, since each writes its own steps onto the current
  // position.
  if (r) r->to = Vec4(worldDelta, 0.0f);
  return HandleOf(r);
}

TweenHandle Tweener::LocalMoveBy(Transform& transform, Vec3 localDelta, float duration) {
  TweenRecord* r = NewTransformTween(transform, TweenKind::PositionBy, true, duration);
  if (r) r->to = Vec4(localDelta, 0.0f);
  return HandleOf(r);
}

TweenHandle Tweener::Scale(Transform& transform, Vec3 localScale, float duration) {
  TweenRecord* r = NewTransformTween(transform, TweenKind::Scale, true, duration);
  if (r) r->to = Vec4(localScale, 0.0f);
  return HandleOf(r);
}

TweenHandle Tweener::PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato,
                                float elasticity) {
  TweenRecord* r = NewTransformTween(transform, TweenKind::PunchScale, true, duration);
  if (r) {
    // Added to the start scale, times the wave: a punch of 0.2 at 0.75 takes a scale of 1 to 1.15.
    r->to = Vec4(punch, 0.0f);
    r->vibrato = vibrato;
    r->elasticity = elasticity;
  }
  return HandleOf(r);
}

TweenHandle Tweener::Rotate(Transform& transform, Vec3 eulerDegrees, float duration,
                            RotateMode mode) {
  return RotateTween(transform, eulerDegrees, duration, mode, false);
}

TweenHandle Tweener::LocalRotate(Transform& transform, Vec3 eulerDegrees, float duration,
                                 RotateMode mode) {
  return RotateTween(transform, eulerDegrees, duration, mode, true);
}

TweenHandle Tweener::RotateTween(Transform& transform, Vec3 euler, float duration,
                                 RotateMode mode, bool local) {
  const bool fullTurn = mode == RotateMode::FullTurn;
  TweenRecord* r = NewTransformTween(
      transform, fullTurn ? TweenKind::RotateFullTurn : TweenKind::RotateShortest, local,
      duration);
  // The angles are kept as given, because a quaternion cannot tell 720° from 0°.
  if (r && fullTurn) r->to = Vec4(euler, 0.0f);
  if (r && !fullTurn) r->toRotation = QuatFromEuler(euler);
  return HandleOf(r);
}

// No key or guard is set, so until SetTarget gives them, Kill by target passes the tween over and
// no object's destruction ends it.
TweenHandle Tweener::NewValueTween(ValueAccessor access, Vec4 end, float duration) {
  TweenRecord& r = NewRecord(duration);
  r.kind = TweenKind::Value;
  r.access = std::move(access);
  r.to = end;
  return HandleOf(&r);
}

TweenHandle Tweener::To(std::function<float()> get, std::function<void(float)> set, float end,
                        float duration) {
  // Calling an empty std::function throws, so one is refused here rather than in the middle of an
  // Update.
  if (!get || !set) {
    Log::Error("Tweener::To: a value tween needs both a getter and a setter");
    return {};
  }
  return NewValueTween(ValueAccess<float>{std::move(get), std::move(set)},
                       Vec4(end, 0.0f, 0.0f, 0.0f), duration);
}

TweenHandle Tweener::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                        float duration) {
  if (!get || !set) {
    Log::Error("Tweener::To: a value tween needs both a getter and a setter");
    return {};
  }
  return NewValueTween(ValueAccess<Vec3>{std::move(get), std::move(set)}, Vec4(end, 0.0f),
                       duration);
}

TweenHandle Tweener::To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                        float duration) {
  if (!get || !set) {
    Log::Error("Tweener::To: a value tween needs both a getter and a setter");
    return {};
  }
  return NewValueTween(ValueAccess<Color>{std::move(get), std::move(set)},
                       Vec4(end.r, end.g, end.b, end.a), duration);
}

}  // namespace engine
