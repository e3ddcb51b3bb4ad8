#pragma once
// One stem as a seamless loop. Sound added past the end wraps to the start, so a note tail
// that crosses the seam is heard at the top of the next pass, and the filters here run round
// the loop so their state at the seam matches on both sides.
#include <cstddef>
#include <vector>

namespace synth {

using Sound = std::vector<float>;

class Loop {
 public:
  Loop() = default;
  explicit Loop(std::size_t frames) : samples_(frames, 0.0f) {}

  std::size_t frames() const { return samples_.size(); }
  const std::vector<float>& samples() const { return samples_; }

  // Adds `sound` starting at `startFrame` (rounded; negative or past the end wraps).
  void Add(double startFrame, const Sound& sound, double gain = 1);
  void Gain(double gain);
  // Echoes `repeats` times, `delayFrames` apart, each `feedback` times the one before.
  void Echo(double delayFrames, double feedback, int repeats);
  void LowPass(double hz);
  void HighPass(double hz);
  // Soft clipping that keeps the level of quiet parts: tanh(drive x) / drive.
  void Saturate(double drive);

  double Peak() const;
  double Rms() const;

 private:
  std::vector<float> samples_;
};

}  // namespace synth
