// Keeping time without mixing: a mixer that skips its frames ends, reports and places every
// voice exactly where a mixer that mixes them does, and the null device nobody hears does the
// same through the application.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "tests/engine/AudioTestClips.h"
#include "tests/engine/TestApp.h"

using namespace engine;
using testing_support::Level;
using testing_support::Ramp;

namespace {

// What the main side can see of a mixer.
struct MixerView {
  std::vector<bool> playing;
  std::vector<double> times;
  int voices = 0;
  std::uint64_t frames = 0;
  friend bool operator==(const MixerView&, const MixerView&) = default;
};

// Two mixers fed the same commands; one mixes every block, the other skips it.
class TwinMixers {
 public:
  void Start(std::shared_ptr<AudioClip> clip, int emitterIndex = -1, bool loop = false, int group = 0, bool mute = false) {
    for (int side = 0; side < 2; ++side) {
      const int emitter = emitterIndex < 0 ? -1 : emitters[side][static_cast<std::size_t>(emitterIndex)];
      voices[side].push_back(mixers[side].StartVoice({clip, emitter, 0.5f, mute, loop, group}));
    }
  }
  void OpenEmitters(int count) {
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < count; ++i) emitters[side].push_back(mixers[side].OpenEmitter());
    }
  }
  void CloseEmitter(int index) {
    for (int side = 0; side < 2; ++side) mixers[side].CloseEmitter(emitters[side][static_cast<std::size_t>(index)]);
  }
  void Stop(std::size_t voice) {
    for (int side = 0; side < 2; ++side) mixers[side].StopVoice(voices[side][voice]);
  }
  void SetGain(std::size_t voice, float gain) {
    for (int side = 0; side < 2; ++side) mixers[side].SetVoiceGain(voices[side][voice], gain);
  }
  void Advance(std::size_t frames) {
    std::vector<float> block(frames * 2);
    mixers[0].Mix(block.data(), frames);
    mixers[1].Skip(frames);
    for (AudioMixer& mixer : mixers) mixer.CollectEnded();
  }
  MixerView View(int side) const {
    MixerView view;
    for (const VoiceId& voice : voices[side]) {
      view.playing.push_back(mixers[side].IsVoicePlaying(voice));
      view.times.push_back(mixers[side].VoiceTime(voice));
    }
    view.voices = mixers[side].playingVoiceCount();
    view.frames = mixers[side].framesMixed();
    return view;
  }

  AudioMixer mixers[2];
  std::vector<VoiceId> voices[2];
  std::vector<int> emitters[2];
};

class AudioSkipTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
};

TEST_P(AudioSkipTest, SkippingLeavesEveryVoiceWhereMixingDoes) {
  const std::size_t block = GetParam();
  TwinMixers twins;
  twins.OpenEmitters(3);
  twins.Start(Level(0.1f, 1000), 0, true, 7);              // a loop that sets the grid
  twins.Start(Ramp(700, 0.001f, 44100), 1);                // resampled one-shot
  twins.Start(Level(0.2f, 333, 22050, 1), 2, true, 0, true);  // muted, resampled loop
  twins.Start(Level(0.3f, 100));                           // shorter than one chunk
  for (int step = 0; step < 14; ++step) {
    if (step == 2) twins.Start(Level(0.1f, 1500), 0, true, 7);  // joins the grid late
    if (step == 3) twins.SetGain(0, 0.25f);
    if (step == 4) twins.Stop(2);
    if (step == 5) twins.CloseEmitter(1);
    if (step == 6) twins.Start(Ramp(50, 0.01f, 96000), 2);  // two source frames per output frame
    if (step == 9) {
      twins.Stop(0);
      twins.Stop(4);  // the grid empties; the next loop in it starts a new one
      twins.Start(Level(0.1f, 900), 0, true, 7);
    }
    twins.Advance(block);
    ASSERT_EQ(twins.View(0), twins.View(1)) << "after block " << step << " of " << block << " frames";
  }
  // Meters are handed back in the order voices ended, so the next ones match too.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(twins.mixers[0].OpenEmitter(), twins.mixers[1].OpenEmitter());
}

// One frame at 60 fps, one chunk, a chunk and one, several chunks, and blocks longer than clips.
INSTANTIATE_TEST_SUITE_P(BlockSizes, AudioSkipTest, ::testing::Values(800, 256, 257, 1, 1100, 4801));

TEST(AudioSkip, MetersReadSilenceAfterASkipAndComeBackWithTheNextMix) {
  Log::SetEcho(false);
  AudioMixer mixer;
  const int emitter = mixer.OpenEmitter();
  const VoiceId voice = mixer.StartVoice({Level(0.5f, 48000), emitter, 1.0f, false, true, 0});
  std::vector<float> block(800 * 2);
  mixer.Mix(block.data(), 800);
  EXPECT_FLOAT_EQ(mixer.Level(emitter).peak, 0.5f);
  mixer.Skip(800);
  EXPECT_EQ(mixer.Level(emitter).peak, 0.0f);
  EXPECT_EQ(mixer.Level(emitter).rms, 0.0f);
  EXPECT_TRUE(mixer.IsVoicePlaying(voice));
  mixer.Mix(block.data(), 800);
  EXPECT_FLOAT_EQ(mixer.Level(emitter).peak, 0.5f);
  EXPECT_EQ(mixer.clippedSamples(), 0u);
  Log::SetEcho(true);
}

TEST(AudioSkip, TheUnheardNullDeviceKeepsTheMixedDevicesTime) {
  Log::SetEcho(false);
  AudioMixer mixers[2];
  NullAudioDevice mixed(NullAudioDevice::Output::Samples);
  NullAudioDevice unheard(NullAudioDevice::Output::TimeOnly);
  mixed.Start(mixers[0]);
  unheard.Start(mixers[1]);
  VoiceId voices[2];
  for (int side = 0; side < 2; ++side) voices[side] = mixers[side].StartVoice({Level(0.5f, 4000), -1, 1.0f, false, false, 0});
  for (int frame = 0; frame < 8; ++frame) {
    mixed.Advance(1.0 / 60);
    unheard.Advance(1.0 / 60);
    for (AudioMixer& mixer : mixers) mixer.CollectEnded();
    EXPECT_EQ(mixed.framesMixed(), unheard.framesMixed());
    EXPECT_EQ(mixers[0].framesMixed(), mixers[1].framesMixed());
    EXPECT_EQ(mixers[0].IsVoicePlaying(voices[0]), mixers[1].IsVoicePlaying(voices[1])) << "frame " << frame;
    EXPECT_EQ(mixed.lastBlock().size(), 2 * 800u);
    EXPECT_TRUE(unheard.lastBlock().empty());
  }
  EXPECT_FALSE(mixers[1].IsVoicePlaying(voices[1]));  // 4000 frames end in the fifth
  Log::SetEcho(true);
}

struct HeardCase {
  bool unheard;
  std::size_t blockSamples;  // what the device's last block holds after a frame
};

class AudioUnheardAppTest : public ::testing::TestWithParam<HeardCase> {};

TEST_P(AudioUnheardAppTest, TheAppMixesOnlyWhenSomebodyListens) {
  Log::SetEcho(false);
  engine::AppConfig config;
  config.dataDir = testing_support::FreshFolder("audio-unheard");
  config.assetRoot = config.dataDir / "assets";
  config.unheardAudio = GetParam().unheard;
  auto app = std::make_unique<HeadlessApp>(config);
  auto* device = dynamic_cast<NullAudioDevice*>(&app->audio().device());
  ASSERT_NE(device, nullptr);
  const VoiceId voice = app->audio().mixer().StartVoice({Level(0.5f, 48000), -1, 1.0f, false, false, 0});
  app->AdvanceFrame();
  EXPECT_EQ(device->lastBlock().size(), GetParam().blockSamples);
  EXPECT_EQ(app->audio().mixer().framesMixed(), 800u);
  EXPECT_NEAR(app->audio().mixer().VoiceTime(voice), 800.0 / 48000, 1e-12);
  Log::SetEcho(true);
}

INSTANTIATE_TEST_SUITE_P(Listeners, AudioUnheardAppTest,
                         ::testing::Values(HeardCase{false, 2 * 800}, HeardCase{true, 0}));

}  // namespace
