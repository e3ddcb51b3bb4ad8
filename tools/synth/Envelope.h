#pragma once
// Attack, decay, sustain and release, in seconds. The attack is never shorter than a
// millisecond and the release falls to exactly zero, so notes start and stop without clicks.
namespace synth {

class Envelope {
 public:
  Envelope(double attack, double decay, double sustain, double release);

  // Level at `t` seconds into a note held for `held` seconds.
  double At(double t, double held) const;
  // How long the note sounds in all: held plus the release.
  double Length(double held) const { return held + release_; }

 private:
  double Held(double t) const;
  double attack_, decay_, sustain_, release_;
};

}  // namespace synth
