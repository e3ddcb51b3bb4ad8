#pragma once
// The finished set: every clip as the 16-bit samples that go into its file, levelled so that
// a song's eight stems played together, plus the loudest effect at its loudest, stay below
// full scale when the game mixes them at full volume.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/synth/WavFile.h"

namespace synth {

inline constexpr double kCeiling = 0.99;
// The game plays every effect at three quarters volume, and a drop that connects a set plays the
// plug's click and the instrument's sound together: the beats leave room for the two loudest.
inline constexpr double kEffectVolume = 0.75;

struct Clip {
  std::string path;  // from the asset root, e.g. "Audio/SFX/Coin.wav"
  Pcm pcm;
};

struct SongLevel {
  std::string name;   // "Song1"
  std::string style;  // "bright pop"
  double bpm;
  std::size_t frames;
  double mixPeak;  // all eight stems summed, as the game reads them
};

struct SoundSet {
  std::vector<Clip> clips;  // the effects, then each song's stems in order
  std::vector<SongLevel> songs;
  std::string loudestEffect;  // the two loudest, "Win + Fan"
  double effectPeak = 0;      // the two loudest effects' peaks together, at the game's volume
  // The worst song's mix peak plus effectPeak: at most kCeiling.
  double worstTotal = 0;
  std::string worstSong;
};

SoundSet MakeSoundSet();
// Writes every clip under `root`. Returns false with `error` naming the file on failure.
bool WriteSoundSet(const SoundSet& set, const std::filesystem::path& root, std::string& error);
// One line: how many files, where, and the worst peak.
std::string Summary(const SoundSet& set, const std::filesystem::path& root);

}  // namespace synth
