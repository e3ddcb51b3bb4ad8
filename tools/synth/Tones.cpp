/*
 * Renders single notes as mono float samples, one function for each kind of instrument. Each works
 * out the note's length from the held time plus a release or ring, generates the wave frame by
 * frame, shapes it with an envelope and velocity, and passes it through FadeTail. Oscillators,
 * filters and phases are local to the call, so notes share no state, and noisy voices take a seed
 * to be repeatable.
 */
#include "tools/synth/Tones.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/Envelope.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Random.h"

namespace synth {
namespace {

// Negative times count as zero, and the added frame means a sound is never empty.
std::size_t ToneFramesOf(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate) + 1; }

// The last few milliseconds fade to zero whatever the voice did, so no note ends on a step.
void FadeTail(Sound& sound, double seconds = 0.004) {
  const std::size_t n = std::min(sound.size(), ToneFramesOf(seconds));
  for (std::size_t i = 0; i < n; ++i) {
    // Counts back from the end: with n = 4 the last samples are scaled by 0.75, 0.5, 0.25 and 0.
    sound[sound.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
  }
}

}  // namespace

// Oscillators are summed, low-passed, optionally driven, then shaped by the envelope. Velocity
// acts twice, on the loudness and on the filter sweep, so soft notes are also darker.
Sound Synth(const SynthPatch& p, double hz, double held, double velocity) {
  const Envelope amp(p.attack, p.decay, p.sustain, p.release);
  Sound out(ToneFramesOf(amp.Length(held)));
  const int voices = std::max(1, p.unison);
  std::vector<Oscillator> saws(static_cast<std::size_t>(voices)), squares(static_cast<std::size_t>(voices));
  std::vector<double> detune(static_cast<std::size_t>(voices), 1.0);
  for (int u = 0; u < voices; ++u) {
    // Places the voices evenly from -1 to 1: three voices at 12 cents get -12, 0 and 12. A lone
    // voice is handled apart to avoid dividing by zero.
    const double spread = voices == 1 ? 0.0 : (static_cast<double>(u) / (voices - 1) - 0.5) * 2.0;
    detune[static_cast<std::size_t>(u)] = std::pow(2.0, spread * p.detuneCents / 1200.0);
  }
  Oscillator tri, sub, lfo;
  Filter filter;
  // Dividing by this keeps an input of 1 at 1 after the tanh.
  const double norm = p.drive > 0 ? std::tanh(p.drive) : 1.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double vibratoFade = std::clamp((t - p.vibratoDelay) / 0.3, 0.0, 1.0);
    // Vibrato is in semitones, so 0.3 swings the pitch 30 cents either way.
    const double f = hz * std::pow(2.0, p.vibrato * vibratoFade * lfo.Sine(p.vibratoHz) / 12.0);
    double s = 0;
    for (std::size_t u = 0; u < saws.size(); ++u) {
      // Each voice has its own oscillator because the phase is carried from frame to frame.
      if (p.saw != 0) s += p.saw * saws[u].Saw(f * detune[u]);
      if (p.square != 0) s += p.square * squares[u].Square(f * detune[u], p.pulseWidth);
    }
    // Detuned voices add roughly by power, hence the square root. The triangle and sub come later,
    // so unison does not weaken them.
    s /= std::sqrt(static_cast<double>(voices));
    if (p.triangle != 0) s += p.triangle * tri.Triangle(f);
    if (p.sub != 0) s += p.sub * sub.Sine(f * 0.5);
    // Retuning every eighth frame saves work on a slow sweep. Frame 0 is included, so the filter
    // is tuned before its first sample.
    if (i % 8 == 0) {
      filter.Tune(p.cutoff + p.keyTrack * f + p.filterEnv * velocity * std::exp(-t / p.filterDecay), p.q);
    }
    double y = filter.LowPass(s);
    if (p.drive > 0) y = std::tanh(p.drive * y) / norm;
    out[i] = static_cast<float>(y * amp.At(t, held) * velocity);
  }
  FadeTail(out);
  return out;
}

Sound Keys(double hz, double held, double velocity, double brightness) {
  constexpr int kPartials = 10;
  // Higher notes die sooner: 1.8 s at 220 Hz, about 1.1 s at 880 Hz.
  const double ring = 1.8 * std::pow(220.0 / hz, 0.35);
  const double release = 0.18;
  Sound out(ToneFramesOf(held + release));
  // Each partial turns by a fixed rotation per frame and shrinks by a fixed factor.
  double re[kPartials], im[kPartials], cosStep[kPartials], sinStep[kPartials], fade[kPartials];
  double total = 0;
  for (int k = 0; k < kPartials; ++k) {
    const double n = k + 1;
    // Partials are stretched sharp like those of a stiff string; the tenth lies about 2% above ten
    // times the pitch.
    const double freq = n * hz * std::sqrt(1.0 + 0.0004 * n * n);
    // Partials near half the sample rate are muted, as they would fold back as false tones.
    const double amp = freq < kRate * 0.45 ? std::pow(n, -(1.9 - 1.1 * brightness)) : 0.0;
    re[k] = amp;
    im[k] = 0;
    cosStep[k] = std::cos(2 * kPi * freq / kRate);
    sinStep[k] = std::sin(2 * kPi * freq / kRate);
    // The decay rate grows with n, so the note mellows as it rings.
    fade[k] = std::exp(-(1.0 + 0.6 * n) / ring / kRate);
    total += amp;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = 0;
    for (int k = 0; k < kPartials; ++k) {
      s += im[k];
      // The new real part waits in r because the next line still needs the old one.
      const double r = (re[k] * cosStep[k] - im[k] * sinStep[k]) * fade[k];
      im[k] = (re[k] * sinStep[k] + im[k] * cosStep[k]) * fade[k];
      re[k] = r;
    }
    const double attack = std::min(1.0, t / 0.002);
    // Squared when applied, so the release falls quickly and then eases into silence.
    const double left = t < held ? 1.0 : std::max(0.0, 1.0 - (t - held) / release);
    out[i] = static_cast<float>(s / total * attack * left * left * velocity);
  }
  FadeTail(out);
  return out;
}

Sound ElectricPiano(double hz, double held, double velocity) {
  const Envelope amp(0.002, 1.4, 0.3, 0.25);
  Sound out(ToneFramesOf(amp.Length(held)));
  double carrier = 0, modulator = 0, tine = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The modulation index sets the brightness: at velocity 1 it starts at 2.75 and sinks towards
    // 0.25, leaving almost a plain sine.
    const double index = (0.3 + 2.2 * velocity) * std::exp(-t / 0.35) + 0.25;
    const double s = std::sin(carrier + index * std::sin(modulator)) +
                     0.15 * std::exp(-t / 0.05) * std::sin(tine);
    carrier += 2 * kPi * hz / kRate;
    modulator += 2 * kPi * hz / kRate;
    tine += 2 * kPi * hz * 14.0 / kRate;
    const double tremolo = 1.0 - 0.12 * (1.0 - std::cos(2 * kPi * 4.5 * t)) * 0.5;
    // 1.15 is the highest the carrier and tine can reach together.
    out[i] = static_cast<float>(s * amp.At(t, held) * tremolo * velocity / 1.15);
  }
  FadeTail(out);
  return out;
}

Sound Bell(double hz, double held, double velocity, double ratio, double ring) {
  // Very short notes count as 0.05 s, and the ring is added in full.
  const double length = std::max(held, 0.05) + ring;
  Sound out(ToneFramesOf(length));
  double carrier = 0, modulator = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double index = 2.5 * std::exp(-t / 0.25) + 0.2;
    const double s = std::sin(carrier + index * std::sin(modulator));
    carrier += 2 * kPi * hz / kRate;
    // At 440 Hz a ratio of 3.5 puts the modulator at 1540 Hz and the first sidebands at 1100 and
    // 1980 Hz, outside the harmonic series.
    modulator += 2 * kPi * hz * ratio / kRate;
    const double attack = std::min(1.0, t / 0.0015);
    const double fall = 1.0 - t / length;
    out[i] = static_cast<float>(s * attack * std::exp(-t * 3.0 / ring) * fall * velocity);
  }
  FadeTail(out);
  return out;
}

Sound Marimba(double hz, double held, double velocity) {
  const double length = std::max(held, 0.1) + 0.5;
  Sound out(ToneFramesOf(length));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The upper two partials vanish within a fraction of the fundamental's decay, so they are
    // heard as the mallet's knock.
    const double s = std::sin(2 * kPi * hz * t) * std::exp(-t / 0.28) +
                     0.35 * std::sin(2 * kPi * hz * 3.93 * t) * std::exp(-t / 0.04) +
                     0.1 * std::sin(2 * kPi * hz * 9.7 * t) * std::exp(-t / 0.008);
    const double attack = std::min(1.0, t / 0.001);
    out[i] = static_cast<float>(s * attack * (1.0 - t / length) * velocity / 1.2);
  }
  FadeTail(out);
  return out;
}

// A plucked string by Karplus-Strong: a line one period long is filled with noise and read round
// and round, losing its highs on each pass.
Sound Pluck(double hz, double held, double velocity, double damping, std::uint64_t seed) {
  const double release = 0.08;
  Sound out(ToneFramesOf(held + release));
  // The loop filter adds half a sample of delay; take it off the line so the note is in tune.
  const auto period = static_cast<std::size_t>(std::max(2.0, std::round(kRate / hz - 0.5)));
  std::vector<double> line(period);
  Random noise(seed);
  // The cutoff follows the pitch, 3520 Hz at 440 Hz, and stops at 9000 Hz from 1125 Hz upwards.
  Filter soften(std::min(hz * 8.0, 9000.0), 0.6);
  for (double& x : line) x = soften.LowPass(noise.Bipolar());
  // The tiny start value keeps the later division valid if the line were all zeros.
  double peak = 1e-9;
  for (double x : line) peak = std::max(peak, std::fabs(x));
  std::size_t at = 0;
  // The line is a ring, so the neighbour before the first sample is the last one.
  double previous = line[period - 1];
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double x = line[at];
    // Averaging neighbours is the low-pass that dulls the tone; damping below 1 shortens the whole
    // note.
    line[at] = damping * 0.5 * (x + previous);
    previous = x;
    at = (at + 1) % period;
    const double attack = std::min(1.0, t / 0.0015);
    const double fade = t < held ? 1.0 : std::max(0.0, 1.0 - (t - held) / release);
    out[i] = static_cast<float>(x / peak * attack * fade * velocity * 0.9);
  }
  FadeTail(out);
  return out;
}

Sound Organ(double hz, double held, double velocity) {
  static constexpr double kRatio[] = {0.5, 1.0, 1.5, 2.0, 3.0, 4.0};
  static constexpr double kLevel[] = {0.6, 1.0, 0.5, 0.45, 0.25, 0.2};
  const Envelope amp(0.006, 1.0, 1.0, 0.07);
  Sound out(ToneFramesOf(amp.Length(held)));
  double total = 0;
  for (double level : kLevel) total += level;
  Oscillator osc[6], lfo;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // One wobble for all six pipes keeps their ratios exact.
    const double wobble = 1.0 + 0.002 * lfo.Sine(6.2);
    double s = 0;
    for (int k = 0; k < 6; ++k) {
      const double f = hz * kRatio[k] * wobble;
      if (f < kRate * 0.45) s += kLevel[k] * osc[k].Sine(f);
    }
    // The levels total 3.0, so dividing by them bounds the sum at 1 before the boost of 1.4.
    out[i] = static_cast<float>(s / total * 1.4 * amp.At(t, held) * velocity);
  }
  FadeTail(out);
  return out;
}

Sound Flute(double hz, double held, double velocity, std::uint64_t seed) {
  const Envelope amp(0.045, 0.3, 0.85, 0.09);
  Sound out(ToneFramesOf(amp.Length(held)));
  Oscillator tone, octave, lfo;
  Random noise(seed);
  // The breath is noise in a band around the octave above the note. It stays there while the
  // tone's vibrato moves.
  Filter breath(hz * 2.0, 2.5);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The depth is 0.12 semitone, absent for 0.15 s and full at 0.4 s.
    const double vibrato = 0.12 * std::clamp((t - 0.15) / 0.25, 0.0, 1.0) * lfo.Sine(5.2);
    const double f = hz * std::pow(2.0, vibrato / 12.0);
    const double s = tone.Sine(f) + 0.18 * octave.Sine(2 * f) + 0.5 * breath.BandPass(noise.Bipolar());
    out[i] = static_cast<float>(s / 1.3 * amp.At(t, held) * velocity);
  }
  FadeTail(out);
  return out;
}

}  // namespace synth
