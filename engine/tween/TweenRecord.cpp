/*
 * Turns a tween's progress into writes on its target. Capture stores the start state when the
 * tween starts; after that, EasedProgress maps the elapsed time to a curve value and Apply writes
 * the matching position, scale, rotation or value. Apply builds on what Capture stored, so Capture
 * must come first. Floats, vectors and colours share one packed Vec4, so a single blend serves
 * them all.
 */
#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <type_traits>

#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Written as a blend rather than from + (to - from) * t: exact at both ends, so a finished
// tween leaves exactly its end value.
Vec4 Lerp4(const Vec4& from, const Vec4& to, float t) { return from * (1.0f - t) + to * t; }

// Unpack must mirror Pack, and the end values that Tweener::To packs itself must use the same
// layout.
Vec4 Pack(float value) { return {value, 0.0f, 0.0f, 0.0f}; }
Vec4 Pack(Vec3 value) { return {value, 0.0f}; }
Vec4 Pack(Color value) { return {value.r, value.g, value.b, value.a}; }
void Unpack(const Vec4& packed, float& value) { value = packed.x; }
void Unpack(const Vec4& packed, Vec3& value) { value = Vec3(packed); }
void Unpack(const Vec4& packed, Color& value) { value = {packed.x, packed.y, packed.z, packed.w}; }

// A root's world placement is its local one; going straight to it skips rebuilding the
// world matrix that the tween itself dirtied on the previous frame.
Vec3 ReadPosition(const Transform& t, bool local) {
  return local || !t.parent() ? t.localPosition() : t.position();
}
void WritePosition(Transform& t, bool local, Vec3 value) {
  local || !t.parent() ? t.SetLocalPosition(value) : t.SetPosition(value);
}
Quat ReadRotation(const Transform& t, bool local) {
  return local || !t.parent() ? t.localRotation() : t.rotation();
}
void WriteRotation(Transform& t, bool local, Quat value) {
  local || !t.parent() ? t.SetLocalRotation(value) : t.SetRotation(value);
}

}  // namespace

void TweenRecord::Capture() {
  switch (kind) {
    case TweenKind::Position:
      from = Vec4(ReadPosition(*transform, local), 0.0f);
      break;
    case TweenKind::AxisPosition: {
      from.x = ReadPosition(*transform, local)[axis];
      break;
    }
    case TweenKind::PositionBy:
      // Nothing is read from the transform: this kind adds steps to wherever it stands, so only
      // the running total restarts.
      applied = Vec3(0.0f);
      break;
    case TweenKind::Scale:
    case TweenKind::PunchScale:
      from = Vec4(transform->localScale(), 0.0f);
      break;
    case TweenKind::RotateShortest:
      fromRotation = ReadRotation(*transform, local);
      break;
    case TweenKind::RotateFullTurn:
      from = Vec4(EulerFromQuat(ReadRotation(*transform, local)), 0.0f);
      break;
    case TweenKind::Value:
      std::visit(
          [this](auto& pair) {
            // An empty accessor has no getter to call, so the monostate case compiles to nothing.
            if constexpr (!std::is_same_v<std::decay_t<decltype(pair)>, std::monostate>) {
              from = Pack(pair.get());
            }
          },
          access);
      break;
  }
}

void TweenRecord::Apply(float eased) {
  switch (kind) {
    case TweenKind::Position: {
      WritePosition(*transform, local, Vec3(Lerp4(from, to, eased)));
      break;
    }
    case TweenKind::AxisPosition: {
      Vec3 value = ReadPosition(*transform, local);
      value[axis] = from.x * (1.0f - eased) + to.x * eased;
      WritePosition(*transform, local, value);
      break;
    }
    case TweenKind::PositionBy: {
      const Vec3 now = Vec3(to) * eased;
      // Only the change since the last write is added: a delta of 8 gives 2 at 0.25 and 2 more at
      // 0.5. When a loop restarts and `eased` falls, the step turns negative and takes the
      // movement back.
      const Vec3 step = now - applied;
      applied = now;
      WritePosition(*transform, local, ReadPosition(*transform, local) + step);
      break;
    }
    case TweenKind::Scale:
      transform->SetLocalScale(Vec3(Lerp4(from, to, eased)));
      break;
    case TweenKind::PunchScale:
      transform->SetLocalScale(Vec3(from) + Vec3(to) * PunchWave(eased, vibrato, elasticity));
      break;
    case TweenKind::RotateShortest: {
      // The exact comparisons work because Ease returns exact ends; they bypass slerp's rounding,
      // so the turn finishes on `toRotation` itself.
      const Quat value = eased == 1.0f   ? toRotation
                         : eased == 0.0f ? fromRotation
                                         : glm::slerp(fromRotation, toRotation, eased);
      WriteRotation(*transform, local, value);
      break;
    }
    case TweenKind::RotateFullTurn: {
      WriteRotation(*transform, local, QuatFromEuler(Vec3(Lerp4(from, to, eased))));
      break;
    }
    case TweenKind::Value:
      std::visit(
          [this, eased](auto& pair) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(pair)>, std::monostate>) {
              std::decay_t<decltype(pair.get())> value;
              Unpack(Lerp4(from, to, eased), value);
              pair.set(value);
            }
          },
          access);
      break;
  }
}

float TweenRecord::EasedProgress() const {
  const double t = duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 1.0;
  // A yoyo is reversed before easing, so its way back retraces the same curve: InQuad a quarter
  // into an odd loop is Ease of 0.75, which is 0.5625.
  const bool backwards = loopType == LoopType::Yoyo && loopsDone % 2 == 1;
  return Ease(ease, static_cast<float>(backwards ? 1.0 - t : t));
}

}  // namespace engine
