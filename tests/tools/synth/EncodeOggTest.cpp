// tools/synth/encode-ogg.sh, which turns the synthesised WAVs into the Ogg Vorbis the release
// build and the page ship: each Ogg must read back through the game's own reader as the same
// clip (rate, channels, length to the sample, so a stem still loops in step with the others)
// and sound like it; a file it cannot encode must fail the run and leave no Ogg behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggReader.h"
#include "engine/audio/WavReader.h"
#include "tests/tools/synth/WavTestFile.h"

namespace {

namespace fs = std::filesystem;

struct ScriptRun {
  int status = -1;
  std::string err;
};

class EncodeOgg : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("encode-ogg-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sounds/Song1");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Copies one of the clips the build synthesised into the folder the script will convert.
  fs::path Place(const std::string& from, const std::string& to) const {
    const fs::path target = dir_ / "sounds" / to;
    fs::copy_file(fs::path(SJ_SYNTH_ASSETS) / from, target);
    return target;
  }

  ScriptRun Encode() const {
    const fs::path err = dir_ / "err.txt";
    const std::string command = std::string("'") + SJ_ENCODE_OGG_SCRIPT + "' '" + (dir_ / "sounds").string() +
                                "' >/dev/null 2>'" + err.string() + "'";
    ScriptRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const std::vector<std::uint8_t> text = synth_test::ReadBytes(err);
    run.err.assign(text.begin(), text.end());
    return run;
  }

  fs::path dir_;
};

std::shared_ptr<engine::AudioClip> ReadClip(const fs::path& file, bool ogg) {
  const std::vector<std::uint8_t> bytes = synth_test::ReadBytes(file);
  std::string error;
  auto clip = ogg ? engine::ReadOgg(bytes, file.stem().string(), &error)
                  : engine::ReadWav(bytes, file.stem().string(), &error);
  EXPECT_TRUE(clip) << file << ": " << error;
  return clip;
}

// How far below the clip the encoder's error lies, in dB of RMS.
double SignalToNoise(const engine::AudioClip& original, const engine::AudioClip& coded) {
  double signal = 0, noise = 0;
  const engine::AudioClip::Samples a = original.samples(), b = coded.samples();
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    signal += double(a[i]) * a[i];
    noise += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  }
  return noise > 0 ? 10 * std::log10(signal / noise) : 1000;
}

TEST_F(EncodeOgg, EachWavBecomesAnOggOfTheSameClip) {
  // A short effect and a looping stem: the two kinds of sound the game ships.
  const struct {
    std::string from, to;
    double minSnr;  // tonal sounds keep their waveform; the floor still catches a wrong rate or a shift
  } cases[] = {
      {"Audio/SFX/Win.wav", "Win.wav", 15},
      {"Audio/Beats/Song1/Bass.wav", "Song1/Bass.wav", 15},
  };
  std::vector<std::shared_ptr<engine::AudioClip>> originals;
  for (const auto& c : cases) originals.push_back(ReadClip(Place(c.from, c.to), false));

  const ScriptRun run = Encode();
  ASSERT_EQ(run.status, 0) << run.err;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].to);
    const fs::path wav = dir_ / "sounds" / cases[i].to;
    fs::path ogg = wav;
    ogg.replace_extension(".ogg");
    EXPECT_FALSE(fs::exists(wav)) << "the WAV is left beside its Ogg, and the game would read it first";
    ASSERT_TRUE(fs::exists(ogg));
    EXPECT_LT(fs::file_size(ogg) * 5, originals[i]->sampleCount() * 2) << "not compressed";
    const auto coded = ReadClip(ogg, true);
    ASSERT_TRUE(coded && originals[i]);
    EXPECT_EQ(coded->sampleRate(), originals[i]->sampleRate());
    EXPECT_EQ(coded->channels(), originals[i]->channels());
    EXPECT_EQ(coded->frames(), originals[i]->frames());
    EXPECT_GT(SignalToNoise(*originals[i], *coded), cases[i].minSnr);
  }
}

TEST_F(EncodeOgg, AFileItCannotEncodeFailsTheRunAndLeavesNoOgg) {
  Place("Audio/SFX/Coin.wav", "Coin.wav");
  { std::ofstream(dir_ / "sounds/Song1/Broken.wav") << "not a wave file"; }

  const ScriptRun run = Encode();
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("Broken.wav"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists(dir_ / "sounds/Song1/Broken.wav"));
  EXPECT_FALSE(fs::exists(dir_ / "sounds/Song1/Broken.ogg"));
  EXPECT_FALSE(fs::exists(dir_ / "sounds/Song1/Broken.ogg.partial"));
}

TEST_F(EncodeOgg, AFolderWithoutWavsIsAnError) {
  const ScriptRun run = Encode();
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("no .wav files"), std::string::npos) << run.err;
}

}  // namespace
