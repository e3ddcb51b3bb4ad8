/*
 * Computes a note's level directly from time, keeping no running state.
 */
#include "tools/synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace synth {

// The minimum times also keep the divisions below away from zero.
Envelope::Envelope(double attack, double decay, double sustain, double release)
    : attack_(std::max(attack, 0.001)),
      decay_(std::max(decay, 0.001)),
      sustain_(std::clamp(sustain, 0.0, 1.0)),
      release_(std::max(release, 0.002)) {}

double Envelope::Held(double t) const {
  if (t < attack_) return t / attack_;
  return sustain_ + (1.0 - sustain_) * std::exp(-(t - attack_) / decay_);
}

double Envelope::At(double t, double held) const {
  if (t < 0) return 0;
  if (t < held) return Held(t);
  const double left = 1.0 - (t - held) / release_;
  if (left <= 0) return 0;
  // Release starts from the level actually reached: a 0.1 s attack let go at 0.05 s falls from
  // 0.5.
  return Held(held) * left * left;
}

}  // namespace synth
