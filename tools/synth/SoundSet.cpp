/*
 * Turns the composed effects and songs into levelled 16-bit clips, writes them as WAV files and
 * reports the result in one line. Effects are handled first, because the two loudest decide how
 * much room a song may use under the ceiling. Each song is then summed, scaled by a single gain to
 * fit that room, and measured again after rounding. MakeSoundSet has to fill the set before
 * WriteSoundSet or Summary reads it.
 */
#include "tools/synth/SoundSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "tools/synth/Effect.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Song.h"

namespace synth {
namespace {

// Kept back from the ceiling so rounding to 16 bits never pushes a mix over it.
constexpr double kMargin = 0.01;

// Widening to int first lets -32768 become 32768, which 16 bits cannot hold. An empty clip gives
// 0.
double PcmPeak(const Pcm& pcm) {
  int peak = 0;
  for (std::int16_t sample : pcm) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  return peak / 32768.0;
}

// The largest |sum| of the stems frame by frame, as the game's mixer adds them.
double MixPeak(const std::vector<const Pcm*>& stems) {
  // Needs at least one stem, and none shorter than the first, whose length drives the loop.
  double peak = 0;
  const std::size_t frames = stems.front()->size();
  for (std::size_t i = 0; i < frames; ++i) {
    // The sum is kept in int because eight stems can reach 262144; the returned peak may thus
    // exceed 1.
    int sum = 0;
    for (const Pcm* stem : stems) sum += (*stem)[i];
    peak = std::max(peak, std::abs(sum) / 32768.0);
  }
  return peak;
}

Pcm Scaled(const std::vector<float>& samples, double gain) {
  std::vector<float> scaled(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) scaled[i] = static_cast<float>(samples[i] * gain);
  return ToPcm(scaled);
}

}  // namespace

SoundSet MakeSoundSet() {
  SoundSet set;
  double loudest = 0, second = 0;
  std::string loudestName, secondName;
  for (const Effect& effect : ComposeEffects()) {
    double peak = 0;
    for (float sample : effect.sound) peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    // A silent effect would make the division below divide by zero.
    if (peak <= 0) throw std::logic_error("the effect " + effect.name + " is silent");
    Clip clip{"Audio/SFX/" + effect.name + ".wav", Scaled(effect.sound, effect.peak / peak)};
    // Measured on the rounded samples, since those are what the game plays.
    const double level = PcmPeak(clip.pcm);
    if (level > loudest) {
      // The old loudest moves down before it is overwritten. Levels 0.5, 0.8, 0.6 end as 0.8 and
      // 0.6.
      second = loudest, secondName = loudestName;
      loudest = level, loudestName = effect.name;
    } else if (level > second) {
      second = level, secondName = effect.name;
    }
    set.clips.push_back(std::move(clip));
  }
  // With levels 0.4 and 0.3 this is 0.7 * 0.75 = 0.525, leaving songs 0.99 - 0.525 = 0.465.
  set.effectPeak = (loudest + second) * kEffectVolume;
  set.loudestEffect = loudestName + " + " + secondName;

  const double headroom = kCeiling - set.effectPeak;
  int number = 0;
  for (const Song& song : ComposeSongs()) {
    const std::string name = "Song" + std::to_string(++number);
    std::vector<float> mix(song.stems.front().frames(), 0.0f);
    for (const Loop& stem : song.stems) {
      // Guards the sum below, which indexes each stem by the length of the first.
      if (stem.frames() != mix.size()) throw std::logic_error(name + ": stems of different lengths");
      for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += stem.samples()[i];
    }
    double floatPeak = 0;
    for (float sample : mix) floatPeak = std::max(floatPeak, static_cast<double>(std::fabs(sample)));
    if (floatPeak <= 0) throw std::logic_error(name + " is silent");

    // Scale the whole song to the headroom, checked again on the rounded samples.
    double gain = (headroom - kMargin) / floatPeak;
    std::vector<Pcm> stems;
    double peak = 0;
    for (;;) {
      stems.clear();
      // Each retry starts from the float samples, so rounding errors do not build up. One gain for
      // all stems keeps their balance.
      for (const Loop& stem : song.stems) stems.push_back(Scaled(stem.samples(), gain));
      std::vector<const Pcm*> parts;
      // Pointers are taken once the vector has stopped growing, as growth would move its elements.
      for (const Pcm& stem : stems) parts.push_back(&stem);
      peak = MixPeak(parts);
      if (peak <= headroom) break;
      gain *= 0.995;
    }
    for (std::size_t stem = 0; stem < stems.size(); ++stem) {
      // Names are matched by index, so kStemNames must follow the order of the song's stems.
      set.clips.push_back({"Audio/Beats/" + name + "/" + std::string(kStemNames[stem]) + ".wav", std::move(stems[stem])});
    }
    set.songs.push_back({name, song.style, song.bpm, mix.size(), peak});
    if (peak + set.effectPeak > set.worstTotal) set.worstTotal = peak + set.effectPeak, set.worstSong = name;
  }
  return set;
}

// Stops at the first failure; clips written before it stay on disk.
bool WriteSoundSet(const SoundSet& set, const std::filesystem::path& root, std::string& error) {
  for (const Clip& clip : set.clips) {
    if (!WriteFileReplacing(root / clip.path, EncodeWav(clip.pcm, kRate), error)) return false;
  }
  return true;
}

std::string Summary(const SoundSet& set, const std::filesystem::path& root) {
  // A very long root cuts the line short instead of overrunning the buffer.
  char line[512];
  std::snprintf(line, sizeof line,
                "synth: %zu files in %s (%zu effects, %zu songs x %zu stems); worst full mix + two loudest effects "
                "peaks at %.3f (%s + %s, ceiling %.2f)",
                set.clips.size(), root.string().c_str(), set.clips.size() - set.songs.size() * kStemNames.size(),
                set.songs.size(), kStemNames.size(), set.worstTotal, set.worstSong.c_str(), set.loudestEffect.c_str(),
                kCeiling);
  return line;
}

}  // namespace synth
