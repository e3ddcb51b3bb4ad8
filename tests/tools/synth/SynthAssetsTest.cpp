// The sound set the build wrote beside the game: every clip the game asks for, in the one
// format the tool promises, each song's stems loop-locked, audible and clear of clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/WavReader.h"
#include "tests/tools/synth/WavTestFile.h"

namespace {

namespace fs = std::filesystem;
using synth_test::ReadWavTestFile;
using synth_test::WavTestFile;

// The clips the audio manager loads from Audio/SFX/ (game/effects/AudioManager.cpp).
const std::vector<std::string> kEffects = {"Accept",   "Decline",       "Win",       "Plug", "Unplug",
                                           "Buy",      "Random",        "Coin",      "GetSkins",
                                           "GetInstrument", "LightBulb", "Fan", "WashingMachine",
                                           "Toaster",  "Blender"};
// Eight stems for each of six songs plus the fifteen effects make 63 files, the number
// SynthProgramTest.cpp expects from a full run.
const std::vector<std::string> kStems = {"Drums", "Bass", "Chords", "Lead", "Arp", "Perc", "Pad", "Counter"};
constexpr int kSongs = 6;
// Samples are value / 32768, so full scale is 1.0 and this leaves a margin of one hundredth under
// it.
constexpr double kCeiling = 0.99;

fs::path Assets() { return fs::path(SJ_SYNTH_ASSETS); }
fs::path EffectFile(const std::string& name) { return Assets() / "Audio/SFX" / (name + ".wav"); }
fs::path StemFile(int song, const std::string& stem) {
  return Assets() / "Audio/Beats" / ("Song" + std::to_string(song)) / (stem + ".wav");
}

double Peak(const std::vector<double>& samples) {
  double peak = 0;
  for (double s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// Root mean square, the measure of loudness used below. An empty clip gives 0 instead of dividing
// by zero, so a file that could not be read counts as silent.
double Rms(const std::vector<double>& samples) {
  double sum = 0;
  for (double s : samples) sum += s * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Every file is read once for the whole suite.
class SynthAssets : public ::testing::Test {
 protected:
  // ReadWavTestFile returns an empty record for a file it cannot open, so a missing clip still
  // gets its map entry here and is reported by the tests that look at it, not by this set-up.
  static void SetUpTestSuite() {
    for (const std::string& name : kEffects) Files()[EffectFile(name)] = ReadWavTestFile(EffectFile(name));
    for (int song = 1; song <= kSongs; ++song) {
      for (const std::string& stem : kStems) Files()[StemFile(song, stem)] = ReadWavTestFile(StemFile(song, stem));
    }
  }
  // The map is built on first use and shared by the tests of the suite, which read it but do not
  // change it.
  static std::map<fs::path, WavTestFile>& Files() {
    static std::map<fs::path, WavTestFile> files;
    return files;
  }
  // at() throws for a path that was not loaded in SetUpTestSuite, so a mistyped clip name fails
  // the test instead of quietly adding an empty entry.
  static const WavTestFile& File(const fs::path& file) { return Files().at(file); }
};

TEST_F(SynthAssets, EveryClipIsPlainMono16Bit48kPcm) {
  // A missing file does not lower this count, since it has an entry too; a name listed twice does,
  // because both would share one key.
  ASSERT_EQ(Files().size(), kEffects.size() + kSongs * kStems.size());
  for (const auto& [file, wav] : Files()) {
    SCOPED_TRACE(file.string());
    ASSERT_TRUE(fs::exists(file));
    // Below 44 bytes the header fields stay unset and the unsigned subtraction of 44 further down
    // would wrap around, so the test stops here.
    ASSERT_GE(wav.bytes.size(), 44u);
    EXPECT_EQ(wav.riff, "RIFF");
    // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
    EXPECT_EQ(wav.riffSize, wav.bytes.size() - 8);
    EXPECT_EQ(wav.wave, "WAVE");
    EXPECT_EQ(wav.fmt, "fmt ");
    EXPECT_EQ(wav.fmtSize, 16u);
    EXPECT_EQ(wav.format, 1u);
    EXPECT_EQ(wav.channels, 1u);
    EXPECT_EQ(wav.sampleRate, 48000u);
    // 48000 frames a second times one channel times 2 bytes gives 96000.
    EXPECT_EQ(wav.byteRate, 96000u);
    EXPECT_EQ(wav.blockAlign, 2u);
    EXPECT_EQ(wav.bits, 16u);
    EXPECT_EQ(wav.data, "data");
    // The samples must run from the end of the 44-byte header to the end of the file, with no
    // further chunk behind them.
    EXPECT_EQ(wav.dataSize, wav.bytes.size() - 44);
  }
}

TEST_F(SynthAssets, EffectsAreShortAndStartAndEndSilent) {
  for (const std::string& name : kEffects) {
    SCOPED_TRACE(name);
    const std::vector<double>& s = File(EffectFile(name)).samples;
    ASSERT_FALSE(s.empty());
    const double seconds = static_cast<double>(s.size()) / 48000;
    // In samples, the allowed range is 4800 to 72000.
    EXPECT_GE(seconds, 0.1);
    EXPECT_LE(seconds, 1.5);
    // Faded at both ends, so starting or cutting an effect never clicks.
    EXPECT_LE(std::fabs(s.front()), 1e-3);
    // A level of 0.001 is about 32 steps of the 16-bit range, so the ends may be nearly silent
    // instead of exactly zero.
    EXPECT_LE(std::fabs(s.back()), 1e-3);
  }
}

TEST_F(SynthAssets, StemsOfASongAreOneLoopLengthOfAtMostFourSeconds) {
  std::set<std::size_t> lengths;
  for (int song = 1; song <= kSongs; ++song) {
    SCOPED_TRACE("Song" + std::to_string(song));
    // The first stem sets the length the others are held to. The clips are mono, so samples and
    // frames are the same number, and 48000 to 192000 of them is one to four seconds.
    const std::size_t frames = File(StemFile(song, kStems.front())).samples.size();
    EXPECT_GE(frames, 48000u);
    EXPECT_LE(frames, 192000u);
    for (const std::string& stem : kStems) EXPECT_EQ(File(StemFile(song, stem)).samples.size(), frames) << stem;
    lengths.insert(frames);
  }
  // A set drops duplicates, so its size reaches six when no two songs share a loop length.
  EXPECT_EQ(lengths.size(), static_cast<std::size_t>(kSongs)) << "each song has its own tempo";
}

TEST_F(SynthAssets, StemsLoopWithoutAClickAtTheSeam) {
  for (int song = 1; song <= kSongs; ++song) {
    for (const std::string& stem : kStems) {
      SCOPED_TRACE(StemFile(song, stem).string());
      const std::vector<double>& s = File(StemFile(song, stem)).samples;
      ASSERT_GT(s.size(), 64u);
      // When the loop restarts, playback steps from the last sample straight to the first; this is
      // the size of that step.
      const double seam = std::fabs(s.back() - s.front());
      // The steps right before and after the seam: noisy parts (hats, shakers) jump that far
      // between any two samples, a tail cut off at the loop end jumps much further.
      double local = 0;
      // Takes the largest of 32 steps at each end of the clip. The furthest index from the back is
      // size - 33, which the length check above keeps in range.
      for (std::size_t i = 0; i < 32; ++i) {
        local = std::max(local, std::fabs(s[i + 1] - s[i]));
        local = std::max(local, std::fabs(s[s.size() - 2 - i] - s[s.size() - 1 - i]));
      }
      // The larger allowance wins. With an RMS of 0.1 and a local step of 0.01 the seam may jump
      // 0.025; a noisy part with a local step of 0.2 may jump 0.3.
      EXPECT_LE(seam, std::max(0.25 * Rms(s), 1.5 * local)) << "rms " << Rms(s) << ", local step " << local;
    }
  }
}

TEST_F(SynthAssets, EveryStemAndEffectIsAudible) {
  for (const auto& [file, wav] : Files()) EXPECT_GE(Rms(wav.samples), 0.005) << file;
}

TEST_F(SynthAssets, AllStemsTogetherPlusTheTwoLoudestEffectsStayBelowFullScale) {
  // The game plays effects at three quarters volume, and up to two at once on a connecting drop.
  std::vector<double> peaks;
  for (const std::string& name : kEffects) peaks.push_back(Peak(File(EffectFile(name)).samples));
  // Sorting through reverse iterators puts the highest peak first, so entries 0 and 1 are the two
  // loudest effects.
  std::sort(peaks.rbegin(), peaks.rend());
  // Adding peaks assumes the worst case, both effects peaking at the same instant. Peaks of 0.4
  // and 0.3 would give 0.525 and leave 0.465 for the music.
  const double loudestEffect = (peaks[0] + peaks[1]) * 0.75;
  for (int song = 1; song <= kSongs; ++song) {
    // Sums the stems sample by sample at full volume. Peaks of single stems would not do, since
    // stems that peak at different moments add up to less.
    std::vector<double> mix(File(StemFile(song, kStems.front())).samples.size(), 0.0);
    for (const std::string& stem : kStems) {
      const std::vector<double>& s = File(StemFile(song, stem)).samples;
      // The loop below indexes the stem by the length of the mix, so a shorter stem would be read
      // past its end.
      ASSERT_EQ(s.size(), mix.size());
      for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += s[i];
    }
    EXPECT_LE(Peak(mix) + loudestEffect, kCeiling) << "Song" << song << ": mix " << Peak(mix) << " + effect " << loudestEffect;
    // Levelled to use the room it has, not left near silent.
    EXPECT_GE(Peak(mix), 0.3) << "Song" << song;
  }
}

TEST_F(SynthAssets, TheEnginesReaderLoadsGeneratedClipsWhole) {
  // A sample of the set is enough here: a stem from the first song, one from the last, and an
  // effect.
  const fs::path files[] = {StemFile(1, "Drums"), StemFile(kSongs, "Counter"), EffectFile("Win")};
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    const WavTestFile& wav = File(file);
    std::string error;
    const auto clip = engine::ReadWav(wav.bytes, file.stem().string(), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->sampleRate(), 48000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frames(), wav.dataSize / 2);
    // Two bytes make a frame, so a quarter of the data size is the middle frame: 384000 bytes hold
    // 192000 frames and frame 96000 is compared. This shows that the sample values match as well
    // as the header.
    EXPECT_FLOAT_EQ(clip->Sample(wav.dataSize / 4, 0), static_cast<float>(wav.samples[wav.dataSize / 4]));
  }
}

}  // namespace
