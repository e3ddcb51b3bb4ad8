/*
 * Maps 16th-note steps to frames, with swing applied.
 */
#include "tools/synth/Groove.h"

#include <cmath>

#include "tools/synth/Oscillator.h"

namespace synth {

// Rounds the whole loop, not each step: two bars at 122 bpm make 188852 frames, so a step is
// 5901.625 and no error builds up.
Groove::Groove(double bpm, double swing, int bars)
    : bpm_(bpm),
      swing_(swing),
      steps_(bars * 16),
      frames_(static_cast<std::size_t>(std::llround(bars * 4 * 60.0 / bpm * kRate))),
      stepFrames_(static_cast<double>(frames_) / steps_) {}

double Groove::StepStart(long long step) const {
  const bool offbeat = step % 2 != 0;
  return static_cast<double>(step) * stepFrames_ + (offbeat ? swing_ * stepFrames_ : 0.0);
}

// Interpolates between swung neighbours, so fractional steps stay in order; floor keeps this right
// for negative steps.
double Groove::Frame(double step) const {
  const double whole = std::floor(step);
  const auto at = static_cast<long long>(whole);
  const double from = StepStart(at);
  return from + (step - whole) * (StepStart(at + 1) - from);
}

double Groove::Seconds(double fromStep, double toStep) const {
  return (Frame(toStep) - Frame(fromStep)) / kRate;
}

}  // namespace synth
