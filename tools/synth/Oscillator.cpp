#include "tools/synth/Oscillator.h"

#include <cmath>

namespace synth {
namespace {

// Smooths the jump of a wave that steps by 2 at phase 0; t is the phase, dt the step.
double PolyBlep(double t, double dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}

double Wrap(double x) { return x - std::floor(x); }

}  // namespace

double Oscillator::Advance(double hz) {
  const double now = phase_;
  phase_ = Wrap(phase_ + hz / kRate);
  return now;
}

double Oscillator::Sine(double hz) { return std::sin(2 * kPi * Advance(hz)); }

double Oscillator::Saw(double hz) {
  const double dt = hz / kRate;
  // Shifted half a cycle so phase 0 reads 0; the jump sits at phase 0.5.
  const double t = Wrap(Advance(hz) + 0.5);
  return (2.0 * t - 1.0) - PolyBlep(t, dt);
}

double Oscillator::Square(double hz, double width) {
  const double dt = hz / kRate;
  const double t = Advance(hz);
  double value = t < width ? 1.0 : -1.0;
  value += PolyBlep(t, dt);
  value -= PolyBlep(Wrap(t - width + 1.0), dt);
  // Remove the offset of an uneven pulse so it does not thump on and off.
  return value - (2.0 * width - 1.0);
}

double Oscillator::Triangle(double hz) {
  const double t = Advance(hz);
  if (t < 0.25) return 4 * t;
  if (t < 0.75) return 2 - 4 * t;
  return 4 * t - 4;
}

}  // namespace synth
