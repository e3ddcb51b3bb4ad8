/*
 * Feeds AudioMixer clips with known samples, mixes blocks of chosen sizes and compares the output
 * with values worked out by hand or from the clip itself. No device or thread is involved: the
 * mixer's clock is the count of frames mixed, so a test decides exactly where in time a voice
 * starts. The fixture's Start fills in a voice with plain defaults, and its Mix also collects
 * ended voices, which the checks on voice counts and clip ownership depend on. The cases cover
 * summing, metering, clipping, resampling, loop groups, sample formats and the limits on voices
 * and queued changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "tests/engine/AudioTestClips.h"

using namespace engine;
using testing_support::Level;
using testing_support::Ramp;

namespace {

class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  // Mixes `frames` and returns them, interleaved stereo.
  std::vector<float> Mix(std::size_t frames) {
    std::vector<float> out(frames * 2, -7.0f);  // anything Mix leaves alone would show
    mixer.Mix(out.data(), frames);
    // Ended voices are collected after each block, so a test can check right after Mix that a
    // voice is gone and its clip released.
    mixer.CollectEnded();
    return out;
  }
  VoiceId Start(std::shared_ptr<AudioClip> clip, float gain = 1, int emitter = -1, bool loop = false, int group = 0) {
    return mixer.StartVoice({std::move(clip), emitter, gain, false, loop, group});
  }

  // gtest builds a new fixture for each test, so the clock starts at 0 and no voices or groups
  // carry over.
  AudioMixer mixer;
};

TEST_F(AudioMixerTest, NothingPlayingMixesSilence) {
  for (float sample : Mix(300)) EXPECT_EQ(sample, 0.0f);
  EXPECT_EQ(mixer.framesMixed(), 300u);
}

// The emitter's meter sees its own voices after gain: 0.25 * 1 + 0.5 * 0.25 = 0.375. For a
// constant signal the RMS equals the peak. The master output adds the other emitter's 0.1 on top.
TEST_F(AudioMixerTest, VoicesOfOneEmitterSumInItsMeterAndOthersStayApart) {
  const int board = mixer.OpenEmitter();
  const int other = mixer.OpenEmitter();
  Start(Level(0.25f, 4800), 1, board);
  Start(Level(0.5f, 4800), 0.25f, board);
  Start(Level(0.1f, 4800), 1, other);
  for (float sample : Mix(800)) EXPECT_FLOAT_EQ(sample, 0.25f + 0.125f + 0.1f);
  EXPECT_FLOAT_EQ(mixer.Level(board).peak, 0.375f);
  EXPECT_FLOAT_EQ(mixer.Level(board).rms, 0.375f);
  EXPECT_FLOAT_EQ(mixer.Level(other).peak, 0.1f);
}

// The sum is judged, not the single voices: 0.75 - 0.25 + 0.75 = 1.25 goes out as 1.0. Samples are
// counted rather than frames, so 500 stereo frames give 1000.
TEST_F(AudioMixerTest, MasterCountsSamplesBeyondFullScaleAndClampsThem) {
  Start(Level(0.75f, 4800));
  Start(Level(-0.25f, 4800, 48000, 1));  // 1.25 in all, over full scale
  Start(Level(0.75f, 4800));
  for (float sample : Mix(500)) EXPECT_EQ(sample, 1.0f);
  EXPECT_EQ(mixer.clippedSamples(), 1000u);
}

struct RateCase {
  int rate;
  std::size_t frames;
  std::size_t framesAt48k;  // frames * 48000 / rate
};

class AudioMixerRateTest : public AudioMixerTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(AudioMixerRateTest, ClipOfAnyRateLastsItsLengthAtFortyEightKilohertz) {
  const RateCase c = GetParam();
  const VoiceId voice = Start(Level(0.5f, c.frames, c.rate, 1));
  // 1000 frames outlast the longest case (480), so the voice ends inside this block. The clip is a
  // constant 0.5, so the number of non-zero frames is its length.
  const std::vector<float> out = Mix(1000);
  std::size_t sounding = 0;
  for (std::size_t f = 0; f < 1000; ++f) {
    EXPECT_EQ(out[2 * f], out[2 * f + 1]) << "a mono clip plays on both channels, frame " << f;
    if (out[2 * f] != 0) ++sounding;
  }
  EXPECT_EQ(sounding, c.framesAt48k);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FALSE(mixer.IsVoicePlaying(voice));
}

// The lengths convert without a remainder, for example 441 * 48000 / 44100 = 480 and 147 * 48000 /
// 22050 = 320, so the expected count is exact.
INSTANTIATE_TEST_SUITE_P(AudioRates, AudioMixerRateTest,
                         ::testing::Values(RateCase{48000, 480, 480}, RateCase{24000, 240, 480},
                                           RateCase{44100, 441, 480}, RateCase{22050, 147, 320},
                                           RateCase{96000, 960, 480}));

class AudioMixerPitchTest : public AudioMixerTest, public ::testing::WithParamInterface<int> {};

TEST_P(AudioMixerPitchTest, ResampledSineKeepsItsPitch) {
  const int rate = GetParam();
  // 0.1 s is 4800 output frames at any clip rate; mixing 4700 stays clear of the clip's end.
  Start(testing_support::Sine(1000, 0.1, rate, 0.5f));
  const std::vector<float> out = Mix(4700);
  // A clip played at the wrong speed drifts a full cycle out within a few milliseconds; linear
  // interpolation of a 1 kHz tone stays within a few thousandths of the true curve.
  for (std::size_t f = 0; f < 4700; f += 7) {
    EXPECT_NEAR(out[2 * f], testing_support::SineAt(1000, f / 48000.0, 0.5f), 0.005f) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(AudioRates, AudioMixerPitchTest, ::testing::Values(24000, 44100, 32000));

struct GridCase {
  int blocksApart;           // mix blocks of 800 frames between the two starts
  std::size_t secondLength;  // frames of the second stem's clip
  int secondGroup;
};

class AudioMixerGridTest : public AudioMixerTest, public ::testing::WithParamInterface<GridCase> {};

// Starts a second loop some blocks after the first and checks where in its clip it enters. With 2
// blocks and a length of 700 the clock is at 1600: in the shared group the bass enters at 1600 %
// 700 = 200, while the kick is at 1600 % 1000 = 600. In another group the bass enters at 0.
TEST_P(AudioMixerGridTest, LoopsOfOneGroupStartOnTheGroupsGrid) {
  const GridCase c = GetParam();
  const int first = mixer.OpenEmitter();
  const int second = mixer.OpenEmitter();
  const auto kick = Ramp(1000, 1.0f / 2048);
  const auto bass = Ramp(c.secondLength, 1.0f / 8192);
  // Started before any mixing, so the origin of group 3 is clock 0 and the kick's position is
  // simply the clock modulo 1000.
  Start(kick, 1, first, true, 3);
  for (int b = 0; b < c.blocksApart; ++b) Mix(800);
  const std::uint64_t now = mixer.framesMixed();
  Start(bass, 1, second, true, c.secondGroup);
  const std::vector<float> out = Mix(800);
  // The second stem's position counts from the group's origin (clock 0) when it shares the
  // group, from its own start otherwise.
  const std::uint64_t offset = c.secondGroup == 3 ? now : 0;
  for (std::size_t f = 0; f < 800; ++f) {
    const float expected = kick->Sample((now + f) % 1000, 0) + bass->Sample((offset + f) % c.secondLength, 0);
    ASSERT_FLOAT_EQ(out[2 * f], expected) << "frame " << f;
  }
}

// The first five cases share group 3, with clips as long as the kick's, twice as long, and 700
// frames, which does not line up with it. Groups 0 and 4 both differ from the kick's, so there the
// bass counts from its own start.
INSTANTIATE_TEST_SUITE_P(AudioStarts, AudioMixerGridTest,
                         ::testing::Values(GridCase{1, 1000, 3}, GridCase{3, 1000, 3}, GridCase{7, 1000, 3},
                                           GridCase{4, 2000, 3}, GridCase{2, 700, 3}, GridCase{3, 1000, 0},
                                           GridCase{3, 1000, 4}));

// The restart happens at clock 800 + 300 = 1100. Had the group kept its old origin, the loop would
// enter at 1100 % 1000 = 100; it must enter at frame 0. The 300 frames mixed in between give the
// mixer a block in which to carry out the stop.
TEST_F(AudioMixerTest, GroupIsForgottenOnceItsLastLoopEnded) {
  const auto kick = Ramp(1000, 1.0f / 1024);
  const VoiceId early = Start(kick, 1, -1, true, 9);
  Mix(800);
  mixer.StopVoice(early);
  Mix(300);
  Start(kick, 1, -1, true, 9);
  const std::vector<float> out = Mix(10);
  for (std::size_t f = 0; f < 10; ++f) EXPECT_FLOAT_EQ(out[2 * f], kick->Sample(f, 0));
}

TEST_F(AudioMixerTest, SixteenBitClipsMixExactlyAsTheFloatsTheyStandFor) {
  // Every 16-bit value s stands for s / 32768; a clip kept as integers must mix to the very
  // floats a clip of those values gives, at any rate and channel count, looped or not.
  struct Case {
    const char* name;
    int rate;
    int channels;
    bool loop;
  };
  const Case cases[] = {{"mono at 48 kHz", 48000, 1, false},
                        {"stereo at 48 kHz, looped", 48000, 2, true},
                        {"mono at 44.1 kHz, looped", 44100, 1, true},
                        {"stereo at 22.05 kHz", 22050, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int16_t> values;
    std::vector<float> floats;
    for (int i = 0; i < 700 * c.channels; ++i) {
      // 7919 is odd and so shares no factor with 65536, which keeps the values distinct over these
      // at most 1400 samples. The first one is -32768, the lowest.
      const auto value = static_cast<std::int16_t>((i * 7919) % 65536 - 32768);
      values.push_back(value);
      floats.push_back(static_cast<float>(value) / 32768.0f);
    }
    // Puts the highest 16-bit value in as well, so both ends of the range are covered.
    values.back() = 32767;
    floats.back() = 32767.0f / 32768.0f;
    const auto kept = std::make_shared<AudioClip>("kept", c.rate, c.channels, AudioClip::Pcm16(values));
    const auto reference = std::make_shared<AudioClip>("reference", c.rate, c.channels, floats);
    EXPECT_EQ(kept->format(), AudioClip::Format::Int16);
    EXPECT_EQ(kept->int16Samples().size(), values.size());
    EXPECT_TRUE(kept->floatSamples().empty()) << "nothing kept twice";
    // Compared with ASSERT_EQ, without tolerance: the conversion must give the same float bit for
    // bit as dividing by 32768 does.
    for (std::size_t i = 0; i < floats.size(); ++i) ASSERT_EQ(kept->samples()[i], floats[i]) << i;

    // Each clip gets a mixer of its own, so both voices start at clock 0 and nothing else is in
    // the output.
    AudioMixer keptMixer;
    AudioMixer referenceMixer;
    keptMixer.StartVoice({kept, -1, 0.8f, false, c.loop, 0});
    referenceMixer.StartVoice({reference, -1, 0.8f, false, c.loop, 0});
    // 2000 frames go past the end of the clip in each case: 700 source frames last 700 frames at
    // 48 kHz, about 762 at 44.1 kHz and about 1524 at 22.05 kHz. So both the wrap of a loop and
    // the silence after a single play are compared.
    std::vector<float> fromKept(2 * 2000), fromReference(2 * 2000);
    keptMixer.Mix(fromKept.data(), 2000);
    referenceMixer.Mix(fromReference.data(), 2000);
    EXPECT_EQ(fromKept, fromReference);
    // Two silent mixes would be equal too, so this makes sure that something was heard.
    EXPECT_NE(fromKept, std::vector<float>(2 * 2000, 0.0f)) << "it played";
  }
}

TEST_F(AudioMixerTest, NonLoopingVoiceEndsAndLetsGoOfItsClip) {
  auto clip = Level(0.5f, 1000);
  const VoiceId voice = Start(clip);
  Mix(800);
  EXPECT_TRUE(mixer.IsVoicePlaying(voice));
  EXPECT_DOUBLE_EQ(mixer.VoiceTime(voice), 800 / 48000.0);
  // One reference is the test's own and the other belongs to the playing voice. Once the voice has
  // ended and been collected, the count must be back to 1.
  EXPECT_EQ(clip.use_count(), 2);
  const std::vector<float> out = Mix(800);
  // After 800 of the 1000 frames, 200 are left: frame 199 of this block is the last that sounds
  // and frame 200 is silent.
  EXPECT_FLOAT_EQ(out[2 * 199], 0.5f);
  EXPECT_EQ(out[2 * 200], 0.0f);
  EXPECT_FALSE(mixer.IsVoicePlaying(voice));
  EXPECT_EQ(mixer.VoiceTime(voice), 0.0);
  EXPECT_EQ(clip.use_count(), 1);
  EXPECT_EQ(mixer.playingVoiceCount(), 0);
}

TEST_F(AudioMixerTest, StoppedVoiceIsSilentFromTheNextBlock) {
  const VoiceId voice = Start(Level(0.5f, 48000), 1, -1, true);
  Mix(100);
  mixer.StopVoice(voice);
  // The voice reports itself stopped at once, before another block has been mixed.
  EXPECT_FALSE(mixer.IsVoicePlaying(voice));
  for (float sample : Mix(100)) EXPECT_EQ(sample, 0.0f);
  EXPECT_EQ(mixer.playingVoiceCount(), 0);
}

TEST_F(AudioMixerTest, ChangesBeyondTheQueuesRoomArriveInOrder) {
  const VoiceId voice = Start(Level(0.5f, 48000), 1, -1, true);
  // Far more changes than the queue holds, sent without any mixing in between.
  for (int i = 0; i < 3000; ++i) mixer.SetVoiceGain(voice, i % 2 ? 0.2f : 0.9f);
  // This last change must win. A change that overtook it would leave 0.5 * 0.9 = 0.45 or 0.5 * 0.2
  // = 0.1 instead of 0.5 * 0.5 = 0.25.
  mixer.SetVoiceGain(voice, 0.5f);
  std::vector<float> out;
  // Four short blocks give the changes that did not fit time to get through; the loop overwrites
  // out, so the last block alone is checked.
  for (int round = 0; round < 4; ++round) out = Mix(10);
  for (float sample : out) EXPECT_FLOAT_EQ(sample, 0.25f);
}

TEST_F(AudioMixerTest, EveryVoiceBusyRefusesTheNextWithAWarning) {
  // This fixture does not clear the history in SetUp, so an earlier warning could otherwise
  // satisfy the check.
  Log::ClearHistory();
  const auto clip = Level(0.001f, 48000);
  // No block is mixed between the starts, so a voice must count as taken from StartVoice on, not
  // from when it first sounds.
  for (int i = 0; i < AudioMixer::MaxVoices; ++i) ASSERT_TRUE(Start(clip));
  EXPECT_FALSE(Start(clip));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "voices are playing"));
}

// A clip with zero frames and a null clip both give back an id that tests false, and neither takes
// up a voice.
TEST_F(AudioMixerTest, ClipWithoutSamplesIsRefused) {
  EXPECT_FALSE(Start(std::make_shared<AudioClip>("empty", 48000, 2, std::vector<float>{})));
  EXPECT_FALSE(Start(nullptr));
  EXPECT_EQ(mixer.playingVoiceCount(), 0);
}

}  // namespace
