// What the board's instruments do when their plugs connect: a bulb warming up with a ping, a
// fan spinning up, a washing machine's rumble, a toaster's pop and a blender's whizz.
#include <algorithm>
#include <cmath>

#include "tools/synth/Drums.h"
#include "tools/synth/Effect.h"
#include "tools/synth/EffectKit.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Random.h"
#include "tools/synth/Tones.h"

namespace synth {
namespace {

constexpr std::uint64_t kSeed = 0xA771;

Sound Silence(double seconds) { return Sound(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f); }

// 0 to 1 over `rise` seconds, 1 to 0 over the last `fall` seconds of `length`.
double Swell(double t, double length, double rise, double fall) {
  return std::min({1.0, t / rise, std::max(0.0, (length - t) / fall)});
}

}  // namespace

Sound LightBulbSound() {
  const double length = 0.85;
  Sound out = Silence(length);
  Random noise(kSeed + 1);
  Filter click(4000, 1.0);
  Oscillator hum, second, third;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = click.BandPass(noise.Bipolar()) * std::exp(-t / 0.003);  // the switch
    const double warm = Swell(t, length, 0.12, 0.4);
    s += 0.35 * warm * (hum.Sine(100) + 0.5 * second.Sine(200) + 0.3 * third.Sine(300));
    out[i] = static_cast<float>(s);
  }
  Put(out, 0.02, Bell(2093.0, 0.05, 0.8, 2.0, 0.6), 0.7);  // the ping as it lights
  return out;
}

Sound FanSound() {
  // Blades chopping the air faster as the motor spins up.
  const double length = 1.2;
  Sound out = Silence(length);
  Random noise(kSeed + 2);
  Filter air(900, 0.9), motorTone(450, 0.7);
  Oscillator motor, blades;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double spin = 1.0 - std::exp(-t / 0.3);
    const double chop = 0.5 + 0.5 * blades.Sine(12 + 48 * spin);
    double s = 0.9 * air.BandPass(noise.Bipolar()) * (0.4 + 0.6 * chop);
    s += 0.35 * motorTone.LowPass(motor.Saw(80 + 70 * spin));
    out[i] = static_cast<float>(s * Swell(t, length, 0.15, 0.35));
  }
  return out;
}

Sound WashingMachineSound() {
  // The drum turning: a low wobbling rumble, water sloshing and a thud as the load drops.
  const double length = 1.5;
  Sound out = Silence(length);
  Random noise(kSeed + 3);
  Filter rumble(140, 0.8), water(600, 1.5);
  Oscillator drum, turn, slosh;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double wobble = 0.65 + 0.35 * turn.Sine(1.6);
    double s = (1.4 * rumble.LowPass(noise.Bipolar()) + 0.35 * drum.Sine(46)) * wobble;
    s += 0.5 * water.BandPass(noise.Bipolar()) * (0.5 + 0.5 * slosh.Sine(2.3));
    out[i] = static_cast<float>(s * Swell(t, length, 0.2, 0.4));
  }
  for (double at : {0.05, 0.7}) Put(out, at, Kick(0.6, {90, 45, 0.04, 0.12, 0.0}), 0.8);
  return out;
}

Sound ToasterSound() {
  // The latch lets go, the toast jumps with a spring's boing, and the timer's bell rings.
  Sound out = Silence(0.75);
  Random noise(kSeed + 4);
  Filter latch(3000, 1.5);
  Oscillator spring, wobble, thump;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = 0.8 * latch.BandPass(noise.Bipolar()) * std::exp(-t / 0.004);
    if (t > 0.015) {
      const double u = t - 0.015;
      s += 0.7 * thump.Sine(160 - 60 * std::min(1.0, u / 0.03)) * std::exp(-u / 0.03);
      s += 0.45 * spring.Sine(380 * (1.0 + 0.06 * wobble.Sine(14))) * std::exp(-u / 0.22);
    }
    out[i] = static_cast<float>(s);
  }
  Put(out, 0.1, Bell(1760.0, 0.05, 0.6, 2.76, 0.6), 0.6);
  return out;
}

Sound BlenderSound() {
  // A motor whining up to speed, blades buzzing, then spinning down.
  const double length = 1.2;
  Sound out = Silence(length);
  Random noise(kSeed + 5);
  Filter body(900, 1.0), whine(2400, 4.0);
  Oscillator motor, blades;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double up = 1.0 - std::exp(-t / 0.12);
    const double down = t > length - 0.3 ? (length - t) / 0.3 : 1.0;
    const double hz = (150 + 170 * up) * (0.6 + 0.4 * down) * (1.0 + 0.01 * noise.Bipolar());
    double s = body.BandPass(motor.Saw(hz)) * 1.2;
    s += 0.3 * whine.BandPass(blades.Square(hz * 4.0) + 0.5 * noise.Bipolar());
    out[i] = static_cast<float>(s * Swell(t, length, 0.05, 0.3));
  }
  return out;
}

}  // namespace synth
