/*
 * Renders each drum or hand-percussion hit from sines, square waves, filtered noise and decay
 * curves. Every voice follows one path: FramesOf sizes the buffer, a loop computes each frame from
 * its time t, velocity scales the result linearly, and Shape eases both ends before the sound is
 * returned. Oscillators, filters and noise sources are local to a call, so hits share no state and
 * equal arguments give equal sounds. They carry state between frames, so they must be built before
 * the loop and stepped exactly once per frame.
 */
#include "tools/synth/Drums.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/Filter.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Random.h"

namespace synth {
namespace {

// The extra frame keeps a zero length from giving an empty sound and lets the last frame land on
// the end: 0.5 s gives 24001 frames, the last at t = 0.5, where a 1 - t / length taper reaches
// zero.
std::size_t FramesOf(double seconds) { return static_cast<std::size_t>(seconds * kRate) + 1; }

// A 1 ms rise and a fall to zero over the last 5 ms: hits start and stop without steps.
void Shape(Sound& sound) {
  // Capping at the sound's size keeps both ramps in bounds. In a very short sound they overlap and
  // their factors multiply.
  const std::size_t rise = std::min(sound.size(), FramesOf(0.001));
  for (std::size_t i = 0; i < rise; ++i) sound[i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(rise));
  const std::size_t fall = std::min(sound.size(), FramesOf(0.005));
  for (std::size_t i = 0; i < fall; ++i) {
    // Counts back from the end, so i = 0 silences the very last sample.
    sound[sound.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(fall));
  }
}

// Six square waves at the ratios of a classic drum machine's cymbals: a metal shimmer.
double Metal(Oscillator (&osc)[6], double base) {
  // The ratios are not whole multiples of the base, so the waves never line up into one clear
  // pitch.
  static constexpr double kRatio[] = {1.0, 1.4836, 1.7196, 1.8324, 2.5232, 3.9024};
  double s = 0;
  // Each wave keeps its own phase in the caller's array, so the same six oscillators must be
  // passed on every frame.
  for (int k = 0; k < 6; ++k) s += osc[k].Square(base * kRatio[k]);
  return s / 6.0;
}

}  // namespace

// A sine whose pitch falls from punchHz to bodyHz, plus a short click. Both `sweep` and `decay`
// are divisors and must be above zero.
Sound Kick(double velocity, const KickTone& tone) {
  // After 2.2 decays the exponential is still at about 11%, so the linear taper in `amp` takes it
  // the rest of the way to zero.
  const double length = tone.decay * 2.2;
  Sound out(FramesOf(length));
  Oscillator body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // With the default tone this starts at 150 Hz and is near 87 Hz after 30 ms. The oscillator
    // accumulates phase, so the pitch can change every frame without a jump.
    const double hz = tone.bodyHz + (tone.punchHz - tone.bodyHz) * std::exp(-t / tone.sweep);
    const double amp = std::exp(-t / tone.decay) * (1.0 - t / length);
    const double click = tone.click * std::exp(-t / 0.002) * std::sin(2 * kPi * 1800 * t);
    // Dividing by tanh(1.6) brings the driven sine's peak back to 1, so the drive adds harmonics
    // but no level.
    out[i] = static_cast<float>((std::tanh(1.6 * body.Sine(hz)) / std::tanh(1.6) * amp + click) * velocity);
  }
  Shape(out);
  return out;
}

// Mixes a pitched head, which always fades with a 50 ms constant, with noise wires that fade over
// `tail`. Brightness raises both the filter's cutoff and the share of high-pass noise.
Sound Snare(double velocity, std::uint64_t seed, double toneHz, double tail, double brightness) {
  // The floor leaves the head time to die away when `tail` is short; the default 0.16 gives 0.48
  // s.
  const double length = std::max(0.2, tail * 3.0);
  Sound out(FramesOf(length));
  Random noise(seed);
  Filter band(2500 + 3000 * brightness, 0.8);
  Oscillator drum, ring;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Starts half as high again and settles within a few hundredths of a second: 285 Hz falling to
    // 190.
    const double hz = toneHz * (1.0 + 0.5 * std::exp(-t / 0.01));
    const double head = (0.7 * drum.Sine(hz) + 0.3 * ring.Sine(hz * 1.6)) * std::exp(-t / 0.05);
    // One Process call supplies both outputs; separate BandPass and HighPass calls would advance
    // the filter twice per frame.
    const Filter::Output f = band.Process(noise.Bipolar());
    const double wires = (0.6 * f.band + 0.4 * brightness * f.high) * std::exp(-t / tail);
    out[i] = static_cast<float>((0.55 * head + 0.9 * wires) * (1.0 - t / length) * velocity);
  }
  Shape(out);
  return out;
}

// The fmod restarts a 3 ms decay every 11 ms, giving bursts at 0, 11 and 22 ms, until the gate
// closes at 33 ms.
Sound Clap(double velocity, std::uint64_t seed) {
  const double length = 0.3;
  Sound out(FramesOf(length));
  Random noise(seed);
  Filter band(1300, 1.2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Three quick slaps, then the room.
    double amp = std::exp(-std::fmod(t, 0.011) / 0.003) * (t < 0.033 ? 1.0 : 0.0);
    // The tail takes over at 33 ms from a level of 0.7 and fades with a 70 ms constant.
    amp += 0.7 * std::exp(-std::max(0.0, t - 0.033) / 0.07) * (t >= 0.033 ? 1.0 : 0.0);
    out[i] = static_cast<float>(band.BandPass(noise.Bipolar()) * 2.2 * amp * (1.0 - t / length) * velocity);
  }
  Shape(out);
  return out;
}

Sound HiHat(double velocity, std::uint64_t seed, double decay) {
  const double length = decay * 4.0;
  Sound out(FramesOf(length));
  Random noise(seed);
  Oscillator osc[6];
  Filter high(7500, 0.7), band(10000, 1.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double s = 0.6 * Metal(osc, 330) + 0.5 * noise.Bipolar();
    // The band-pass lifts the region around 10 kHz, then the high-pass removes the fundamentals of
    // the square waves, which lie between 330 and about 1290 Hz, and leaves mainly their upper
    // harmonics.
    const double y = high.HighPass(band.Process(s).band * 1.5 + s * 0.3);
    out[i] = static_cast<float>(y * std::exp(-t / decay) * (1.0 - t / length) * velocity);
  }
  Shape(out);
  return out;
}

Sound Shaker(double velocity, std::uint64_t seed, double length) {
  Sound out(FramesOf(length));
  Random noise(seed);
  Filter band(6500, 1.4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double x = t / length;
    // The square root moves the sine's crest to a quarter of the length: 22.5 ms into a 90 ms
    // shake, where the second factor makes the level 0.75.
    const double amp = std::sin(kPi * std::sqrt(x)) * (1.0 - x);  // a fast swell, a soft stop
    out[i] = static_cast<float>(band.BandPass(noise.Bipolar()) * 1.6 * amp * velocity);
  }
  Shape(out);
  return out;
}

Sound Tambourine(double velocity, std::uint64_t seed) {
  const double length = 0.35;
  Sound out(FramesOf(length));
  Random noise(seed);
  Oscillator osc[6];
  Filter high(6000, 0.9);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double jingle = 0.5 * Metal(osc, 1150) + 0.6 * noise.Bipolar();
    // The 28 Hz term swings the level between 0.6 and 1.4 of the decay, which is heard as the
    // jingles' rattle.
    const double amp = std::exp(-t / 0.09) * (1.0 + 0.4 * std::sin(2 * kPi * 28 * t)) * (1.0 - t / length);
    out[i] = static_cast<float>(high.HighPass(jingle) * amp * velocity);
  }
  Shape(out);
  return out;
}

// A slap is shorter, fades its tone four times faster and has about three times the noise of an
// open hit. The noise band follows the drum: 200 Hz puts it at 1200.
Sound Conga(double velocity, double hz, bool slap, std::uint64_t seed) {
  const double length = slap ? 0.15 : 0.4;
  Sound out(FramesOf(length));
  Random noise(seed);
  Filter band(hz * 6, 1.0);
  Oscillator skin;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The skin starts 15% sharp and relaxes to `hz` with a 15 ms constant.
    const double f = hz * (1.0 + 0.15 * std::exp(-t / 0.015));
    const double tone = skin.Sine(f) * std::exp(-t / (slap ? 0.04 : 0.16));
    const double smack = band.BandPass(noise.Bipolar()) * std::exp(-t / 0.012) * (slap ? 1.6 : 0.5);
    out[i] = static_cast<float>((tone + smack) * (1.0 - t / length) * velocity);
  }
  Shape(out);
  return out;
}

Sound Clave(double velocity) {
  const double length = 0.12;
  Sound out(FramesOf(length));
  Oscillator wood;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    out[i] = static_cast<float>(wood.Sine(2500) * std::exp(-t / 0.025) * (1.0 - t / length) * velocity);
  }
  Shape(out);
  return out;
}

Sound Cowbell(double velocity) {
  const double length = 0.3;
  Sound out(FramesOf(length));
  Oscillator a, b;
  Filter band(1100, 1.5);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double s = band.BandPass(a.Square(562) + b.Square(845));
    // A fast decay for the strike and a slow one for the ring; the weights add up to 1 at t = 0.
    const double amp = 0.6 * std::exp(-t / 0.015) + 0.4 * std::exp(-t / 0.09);
    out[i] = static_cast<float>(s * 1.6 * amp * (1.0 - t / length) * velocity);
  }
  Shape(out);
  return out;
}

Sound Rim(double velocity, std::uint64_t seed) {
  const double length = 0.08;
  Sound out(FramesOf(length));
  Random noise(seed);
  // The high q narrows the noise to a knock near 3200 Hz rather than a hiss.
  Filter band(3200, 3.0);
  Oscillator tone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double s = 0.7 * tone.Sine(1650) + 0.8 * band.BandPass(noise.Bipolar());
    out[i] = static_cast<float>(s * std::exp(-t / 0.012) * (1.0 - t / length) * velocity);
  }
  Shape(out);
  return out;
}

Sound Crash(double velocity, std::uint64_t seed, double seconds) {
  Sound out(FramesOf(seconds));
  Random noise(seed);
  Oscillator osc[6];
  Filter high(4500, 0.6);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double s = 0.35 * Metal(osc, 420) + 0.7 * noise.Bipolar();
    // The decay scales with the length, 0.48 s for the default 1.6 s, so a longer crash keeps the
    // same contour.
    const double amp = std::exp(-t / (seconds * 0.3)) * (1.0 - t / seconds);
    out[i] = static_cast<float>(high.HighPass(s) * amp * velocity);
  }
  Shape(out);
  return out;
}

// Plain sines suffice because the highest partial, 1900 * 8.93 or about 16970 Hz, is below half
// the sample rate.
Sound Ting(double velocity, double seconds) {
  static constexpr double kPartial[] = {1.0, 2.76, 5.40, 8.93};
  static constexpr double kLevel[] = {1.0, 0.5, 0.3, 0.15};
  Sound out(FramesOf(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = 0;
    // Higher partials fade faster, at rates from 1.5 to 4.5 per second, so the ring grows purer as
    // it dies.
    for (int k = 0; k < 4; ++k) s += kLevel[k] * std::sin(2 * kPi * 1900 * kPartial[k] * t) * std::exp(-t * (1.5 + k));
    // 1.95 is the sum of kLevel, which bounds the mix to 1.
    out[i] = static_cast<float>(s / 1.95 * (1.0 - t / seconds) * velocity);
  }
  Shape(out);
  return out;
}

// At 193 frames this is shorter than Shape's 241-frame fall, so that fall covers the whole sound
// and no taper is needed here.
Sound Crackle(double velocity, std::uint64_t seed) {
  const double length = 0.004;
  Sound out(FramesOf(length));
  Random noise(seed);
  Filter high(2000, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    out[i] = static_cast<float>(high.HighPass(noise.Bipolar()) * std::exp(-t / 0.0008) * velocity);
  }
  Shape(out);
  return out;
}

}  // namespace synth
