#pragma once
// The time grid of one song: two bars of 4/4 in 16th-note steps, the off-16ths pushed late by
// the swing (0 straight, 1/3 a triplet shuffle). The loop is a whole number of frames.
#include <cstddef>

namespace synth {

class Groove {
 public:
  Groove(double bpm, double swing, int bars = 2);

  double bpm() const { return bpm_; }
  int steps() const { return steps_; }
  std::size_t frames() const { return frames_; }

  // The frame a (possibly fractional) step falls on; steps past the loop keep counting.
  double Frame(double step) const;
  double Seconds(double fromStep, double toStep) const;

 private:
  double StepStart(long long step) const;
  double bpm_;
  double swing_;
  int steps_;
  std::size_t frames_;
  double stepFrames_;
};

}  // namespace synth
