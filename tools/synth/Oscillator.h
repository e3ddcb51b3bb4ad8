#pragma once
// A phase-accumulating oscillator at the tool's 48 kHz rate. Every wave starts at 0 when the
// phase is 0, so a note never begins with a step. Saw and square are band-limited (polyBLEP):
// high notes stay clean instead of aliasing into a whine.
namespace synth {

inline constexpr int kRate = 48000;
inline constexpr double kPi = 3.14159265358979323846;

class Oscillator {
 public:
  explicit Oscillator(double phase = 0) : phase_(phase) {}

  // Each call returns the current sample and advances by one frame at `hz`.
  double Sine(double hz);
  double Saw(double hz);
  double Square(double hz, double width = 0.5);
  double Triangle(double hz);

  double phase() const { return phase_; }

 private:
  double Advance(double hz);  // returns the phase before the step
  double phase_;              // 0..1
};

}  // namespace synth
