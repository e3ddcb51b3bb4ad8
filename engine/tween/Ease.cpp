/*
 * Evaluates the curves in closed form, with no state between calls. Both functions settle the ends
 * before any arithmetic, so the formulas below only see 0 < t < 1.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float Pi = std::numbers::pi_v<float>;
// The usual back overshoot: peaks about 10% past the end.
constexpr float BackOvershoot = 1.70158f;
}  // namespace

float Ease(EaseType type, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also NaN: a broken delta must not fling the target
  if (t >= 1.0f) return 1.0f;
  switch (type) {
    case EaseType::Linear:
      return t;
    case EaseType::InQuad:
      return t * t;
    case EaseType::OutQuad:
      return t * (2.0f - t);
    case EaseType::InOutQuad: {
      if (t < 0.5f) return 2.0f * t * t;
      // The second half mirrors the first: t = 0.75 gives u = 0.5 and 0.875, as t = 0.25 gives
      // 0.125.
      const float u = 2.0f - 2.0f * t;
      return 1.0f - u * u * 0.5f;
    }
    case EaseType::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case EaseType::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (BackOvershoot + 1.0f) * u * u * u + BackOvershoot * u * u;
    }
    case EaseType::InOutSine:
      return 0.5f - 0.5f * std::cos(Pi * t);
    case EaseType::Flash:
      return t - std::sin(2.0f * Pi * t) / (4.0f * Pi);
  }
  return t;
}

float PunchWave(float t, int swings, float elasticity) {
  if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
  // `swings` counts half waves: with 2, t = 0.25 gives 0.75 and t = 0.75 gives -0.25 times
  // `elasticity`.
  float wave = std::sin(Pi * static_cast<float>(std::max(1, swings)) * t);
  if (wave < 0.0f) wave *= std::clamp(elasticity, 0.0f, 1.0f);
  return wave * (1.0f - t);
}

}  // namespace engine
