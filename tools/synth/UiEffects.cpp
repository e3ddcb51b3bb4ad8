// Interface and reward sounds: soft taps, the plug's click and pop, coins, chimes and
// the little fanfares of a win or an unlock.
#include <cmath>

#include "tools/synth/Effect.h"
#include "tools/synth/EffectKit.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Music.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Random.h"
#include "tools/synth/Tones.h"

namespace synth {
namespace {

constexpr std::uint64_t kUiSeed = 0x5F3A;

Sound UiSilence(double seconds) { return Sound(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f); }

// A short square-and-saw note that opens bright and mellows: the fanfare voice.
Sound Chip(double hz, double held, double velocity, double vibrato = 0) {
  SynthPatch patch;
  patch.saw = 0.35, patch.square = 0.65, patch.pulseWidth = 0.4, patch.cutoff = 1500, patch.keyTrack = 2.5;
  patch.filterEnv = 4000, patch.filterDecay = 0.12, patch.attack = 0.004, patch.decay = 0.15;
  patch.sustain = 0.6, patch.release = 0.12, patch.vibrato = vibrato, patch.vibratoDelay = 0.1;
  return Synth(patch, hz, held, velocity);
}

Sound Brass(double hz, double held, double velocity) {
  SynthPatch patch;
  patch.saw = 1, patch.unison = 2, patch.detuneCents = 8, patch.cutoff = 500, patch.keyTrack = 1.5;
  patch.filterEnv = 2500, patch.filterDecay = 0.15, patch.attack = 0.02, patch.decay = 0.3;
  patch.sustain = 0.75, patch.release = 0.15, patch.vibrato = 0.2, patch.vibratoDelay = 0.15;
  return Synth(patch, hz, held, velocity);
}

}  // namespace

Sound AcceptSound() {
  Sound out = UiSilence(0.16);
  Put(out, 0.0, Blip(MidiHz(84), 0.07, 0.8));   // C6
  Put(out, 0.05, Blip(MidiHz(91), 0.10, 1.0));  // G6
  return out;
}

Sound DeclineSound() {
  Sound out = UiSilence(0.22);
  Put(out, 0.0, Blip(MidiHz(79), 0.08, 1.0));   // G5
  Put(out, 0.07, Blip(MidiHz(72), 0.14, 0.9));  // C5
  return out;
}

Sound WinSound() {
  Sound out = UiSilence(1.4);
  const int rise[] = {72, 76, 79, 84};  // C E G C
  for (int i = 0; i < 4; ++i) Put(out, 0.09 * i, Chip(MidiHz(rise[i]), 0.08, 0.8));
  for (int note : {84, 88, 91}) Put(out, 0.38, Chip(MidiHz(note), 0.7, 0.6, 0.3), 0.6);
  for (int note : {96, 100, 103}) Put(out, 0.38, Bell(MidiHz(note), 0.2, 0.35, 2.0, 0.8), 0.5);
  return out;
}

Sound PlugSound() {
  // A low thunk as the plug seats, and the snap of its contacts a moment later.
  Sound out = UiSilence(0.18);
  Random noise(kUiSeed + 1);
  Filter click(3000, 1.2);
  Oscillator thunk, snap;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 70 + 130 * std::exp(-t / 0.015);
    double s = thunk.Sine(hz) * std::exp(-t / 0.045);
    s += 0.6 * click.BandPass(noise.Bipolar()) * std::exp(-t / 0.004);
    if (t > 0.018) s += 0.35 * snap.Sine(3400) * std::exp(-(t - 0.018) / 0.008);
    out[i] = static_cast<float>(s);
  }
  return out;
}

Sound UnplugSound() {
  // A cork-like pop: a quick upward sweep and a puff of air.
  Sound out = UiSilence(0.14);
  Random noise(kUiSeed + 2);
  Filter puff(1500, 0.7);
  Oscillator pop;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 250 + 750 * (1.0 - std::exp(-t / 0.02));
    double s = pop.Sine(hz) * std::exp(-t / 0.035);
    s += 0.4 * puff.LowPass(noise.Bipolar()) * std::exp(-t / 0.02);
    out[i] = static_cast<float>(s);
  }
  return out;
}

Sound BuySound() {
  Sound out = UiSilence(0.9);
  Put(out, 0.0, Bell(MidiHz(88), 0.1, 0.9, 2.0, 0.7));   // E6
  Put(out, 0.08, Bell(MidiHz(95), 0.1, 1.0, 2.0, 0.75));  // B6
  Put(out, 0.16, Bell(MidiHz(100), 0.05, 0.5, 3.5, 0.5), 0.5);
  return out;
}

Sound RandomSound() {
  // A whoosh: noise through a band that sweeps up and back down.
  const double length = 0.55;
  Sound out = UiSilence(length);
  Random noise(kUiSeed + 3);
  Filter band(400, 2.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double x = t / length;
    if (i % 16 == 0) band.Tune(400 + 3600 * std::sin(kPi * std::pow(x, 0.7)), 2.0);
    const double swell = std::pow(std::sin(kPi * x), 2.0);
    out[i] = static_cast<float>(band.BandPass(noise.Bipolar()) * swell * 2.0);
  }
  return out;
}

Sound CoinSound() {
  Sound out = UiSilence(0.45);
  Put(out, 0.0, Chip(MidiHz(83), 0.06, 0.9));  // B5
  Put(out, 0.065, Chip(MidiHz(88), 0.3, 1.0));  // E6
  return out;
}

Sound GetSkinsSound() {
  Sound out = UiSilence(1.0);
  const int rise[] = {79, 83, 86, 91, 95, 98};  // G B D up two octaves
  for (int i = 0; i < 6; ++i) Put(out, 0.06 * i, Bell(MidiHz(rise[i]), 0.05, 0.7 + 0.05 * i, 2.0, 0.6));
  Put(out, 0.36, Bell(MidiHz(103), 0.2, 0.6, 3.5, 0.6), 0.6);
  return out;
}

Sound GetInstrumentSound() {
  Sound out = UiSilence(1.3);
  const int rise[] = {60, 64, 67, 72, 76, 79};  // C E G up two octaves
  for (int i = 0; i < 6; ++i) Put(out, 0.08 * i, Brass(MidiHz(rise[i]), 0.07, 0.8), 0.7);
  for (int note : {72, 76, 79, 84}) Put(out, 0.5, Brass(MidiHz(note), 0.55, 0.75), 0.5);
  Put(out, 0.5, Bell(MidiHz(96), 0.1, 0.5, 2.0, 0.7), 0.4);
  return out;
}

}  // namespace synth
