/*
 * Tune derives the coefficients and Process advances the two state values once per sample.
 */
#include "tools/synth/Filter.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/Oscillator.h"

namespace synth {

Filter::Filter(double cutoffHz, double q) { Tune(cutoffHz, q); }

// Leaves the state alone, so retuning during a sound does not restart it.
void Filter::Tune(double cutoffHz, double q) {
  // The upper limit, 21600 Hz, stays below half the sample rate, where the tangent would blow up.
  const double hz = std::clamp(cutoffHz, 10.0, kRate * 0.45);
  const double g = std::tan(kPi * hz / kRate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Filter::Output Filter::Process(double x) {
  const double v3 = x - s2_;
  const double v1 = a1_ * s1_ + a2_ * v3;
  const double v2 = s2_ + a2_ * s1_ + a3_ * v3;
  s1_ = 2 * v1 - s1_;
  s2_ = 2 * v2 - s2_;
  return {v2, v1, x - k_ * v1 - v2};
}

}  // namespace synth
