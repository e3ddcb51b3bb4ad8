#pragma once
// Easing curves: progress 0..1 in, eased progress out. Every curve returns exactly 0 at t <= 0
// and exactly 1 at t >= 1, so a tween lands on its end value without rounding error.
//
// Spelling: `Ease::OutBack` names a curve and `Ease(type, t)` evaluates one. Declare variables
// and parameters as `EaseType`: the function hides the enum's own name (as POSIX `stat` does).
namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default of every tween: quick start, soft landing
  InOutQuad,
  OutCubic,
  OutBack,  // overshoots by about 10% near the end and settles back
  InOutSine,
  // For long looping turns (the camera circling the board): t - sin(2πt) / 4π. Nearly even
  // speed, a little slower around the loop point and faster mid-loop; the speed is the same on
  // both sides of the loop point, so restart loops join without a halt or a jerk.
  Flash,
};
using EaseType = Ease;

float Ease(EaseType type, float t);

// The punch curve: swings away from 0 and back `swings` times while fading out linearly;
// the swings to the other side are scaled by `elasticity` (0..1). Exactly 0 at both ends.
float PunchWave(float t, int swings, float elasticity);

}  // namespace engine
