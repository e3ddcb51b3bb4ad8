#include "tools/synth/Loop.h"

#include <cmath>

#include "tools/synth/Filter.h"

namespace synth {
namespace {

// Runs `filter` once round the loop to settle it, then again writing: the state carried into
// the first sample is the state the last sample left, as it will be when the loop repeats.
template <typename Pick>
void FilterRound(std::vector<float>& samples, Filter filter, Pick pick) {
  for (float sample : samples) filter.Process(sample);
  for (float& sample : samples) sample = static_cast<float>(pick(filter.Process(sample)));
}

}  // namespace

void Loop::Add(double startFrame, const Sound& sound, double gain) {
  const auto n = static_cast<long long>(samples_.size());
  if (n == 0) return;
  long long at = std::llround(startFrame) % n;
  if (at < 0) at += n;
  for (float value : sound) {
    samples_[static_cast<std::size_t>(at)] += static_cast<float>(value * gain);
    if (++at == n) at = 0;
  }
}

void Loop::Gain(double gain) {
  for (float& sample : samples_) sample = static_cast<float>(sample * gain);
}

void Loop::Echo(double delayFrames, double feedback, int repeats) {
  const std::vector<float> dry = samples_;
  double level = 1;
  for (int k = 1; k <= repeats; ++k) {
    level *= feedback;
    Add(delayFrames * k, dry, level);
  }
}

void Loop::LowPass(double hz) {
  FilterRound(samples_, Filter(hz, 0.707), [](const Filter::Output& out) { return out.low; });
}

void Loop::HighPass(double hz) {
  FilterRound(samples_, Filter(hz, 0.707), [](const Filter::Output& out) { return out.high; });
}

void Loop::Saturate(double drive) {
  if (drive <= 0) return;
  for (float& sample : samples_) sample = static_cast<float>(std::tanh(drive * sample) / drive);
}

double Loop::Peak() const {
  double peak = 0;
  for (float sample : samples_) peak = std::max(peak, static_cast<double>(std::fabs(sample)));
  return peak;
}

double Loop::Rms() const {
  if (samples_.empty()) return 0;
  double sum = 0;
  for (float sample : samples_) sum += static_cast<double>(sample) * sample;
  return std::sqrt(sum / static_cast<double>(samples_.size()));
}

}  // namespace synth
