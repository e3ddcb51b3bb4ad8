/*
 * Drives the null, WAV recorder and SDL audio devices against a real AudioMixer and checks how
 * many frames each one pulls and what comes out. Time is handed in through Advance or Update, so
 * 1/60 s must yield 800 frames at 48 kHz; the SDL dummy driver tests wait in real time instead,
 * because a callback pulls there. Recordings are read back with ReadWav, and with soxi where it is
 * installed. Tests that look for a logged error rely on the fixture having emptied the log history
 * first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/WavReader.h"
#include "engine/audio/WavRecorderDevice.h"
#include "engine/audio/sdl/SdlAudioDevice.h"
#include "engine/base/Log.h"
#include "tests/engine/AudioTestClips.h"
#include "tests/engine/TestApp.h"

using namespace engine;

namespace {

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Echo is off because several tests provoke errors on purpose; the history is cleared so that
    // Log::Contains cannot match a message left by an earlier test.
    Log::SetEcho(false);
    Log::ClearHistory();
  }
  void TearDown() override { Log::SetEcho(true); }
};

class AudioNullDeviceTest : public AudioDeviceTest, public ::testing::WithParamInterface<int> {};

// Plays one second in fps steps. At 7 fps a step owes 48000 / 7 = 6857.14 frames, so blocks must
// hold 6857 or 6858, and the fractions have to be carried over for the total to land on exactly
// 48000.
TEST_P(AudioNullDeviceTest, MixesExactlyTheFramesTheClockOwes) {
  const int fps = GetParam();
  AudioMixer mixer;
  NullAudioDevice device;
  device.Start(mixer);
  // The extremes start at the far ends, a full second and zero, so the first block replaces both.
  // Blocks are interleaved stereo, hence the division by 2.
  std::size_t smallest = 48000;
  std::size_t largest = 0;
  for (int frame = 0; frame < fps; ++frame) {
    device.Advance(1.0 / fps);
    smallest = std::min(smallest, device.lastBlock().size() / 2);
    largest = std::max(largest, device.lastBlock().size() / 2);
  }
  EXPECT_EQ(device.framesMixed(), 48000u);
  EXPECT_EQ(mixer.framesMixed(), 48000u);
  // Spread evenly: no frame takes more than one extra sample.
  EXPECT_LE(largest - smallest, 1u);
}

// 60, 30 and 50 divide 48000 evenly (800, 1600 and 960 frames); 144 and 7 do not and exercise the
// carried remainder.
INSTANTIATE_TEST_SUITE_P(AudioFrameRates, AudioNullDeviceTest, ::testing::Values(60, 144, 30, 50, 7));

// Only the half second before Stop counts: 0.5 * 48000 = 24000. The Advance after it must also
// leave no old block behind in lastBlock.
TEST_F(AudioDeviceTest, StoppedNullDeviceMixesNothing) {
  AudioMixer mixer;
  NullAudioDevice device;
  device.Start(mixer);
  device.Advance(0.5);
  device.Stop();
  device.Advance(0.5);
  EXPECT_EQ(mixer.framesMixed(), 24000u);
  EXPECT_TRUE(device.lastBlock().empty());
}

// The value of one `soxi` option for `file`, or "" when it printed nothing.
std::string Soxi(const std::string& option, const std::filesystem::path& file) {
  // The quotes keep a path with spaces in one piece. Error output is thrown away, so a failing
  // soxi gives an empty string and the comparison in the test fails.
  const std::string command = "soxi " + option + " '" + file.string() + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  ::pclose(pipe);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // The trailing newline has been stripped by now, so callers can compare with plain text such as
  // "48000".
  return text;
}

bool SoxiOnPath() { return std::system("command -v soxi >/dev/null 2>&1") == 0; }

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed read
// therefore still returns null, and callers must check for it before using the clip.
std::shared_ptr<AudioClip> ReadBack(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto clip = ReadWav(bytes, "recording", &error);
  EXPECT_NE(clip, nullptr) << error;
  return clip;
}

// The bit depth is text because it is compared with what soxi prints. A tolerance of 1/16000 is
// about two steps of a 16-bit sample (1/32768 each); the float format gets 0, so its samples must
// match exactly.
struct RecordCase {
  WavSampleFormat format;
  const char* bits;
  float tolerance;
};

class AudioRecorderTest : public AudioDeviceTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(AudioRecorderTest, RecordingIsAWavFileThatSoxReadsAndHoldsTheMix) {
  const RecordCase c = GetParam();
  const auto folder = testing_support::FreshFolder("audio-recorder");
  // Nothing here creates the "takes" folder, so the recorder has to make it.
  const auto file = folder / "takes" / "mix.wav";
  const auto tone = testing_support::Sine(440, 1.0, 48000, 0.5f);
  {
    // The AudioSystem owns the recorder, and both are gone at the closing brace, so the file must
    // be complete before it is read below. Thirty updates of 1/60 s record 24000 frames, half of
    // the one-second tone, so the loop point is not reached.
    AudioSystem audio(std::make_unique<WavRecorderDevice>(file, c.format));
    audio.mixer().StartVoice({tone, -1, 1, false, true, 0});
    for (int frame = 0; frame < 30; ++frame) audio.Update(1.0 / 60);
  }
  ASSERT_TRUE(std::filesystem::exists(file));
  const auto clip = ReadBack(file);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->sampleRate(), 48000);
  EXPECT_EQ(clip->channels(), 2);
  ASSERT_EQ(clip->frames(), 24000u);
  // Both channels are compared with the tone's channel 0. Checking each 13th frame keeps the
  // number of assertions down.
  for (std::size_t f = 0; f < 24000; f += 13) {
    ASSERT_NEAR(clip->Sample(f, 0), tone->Sample(f, 0), c.tolerance) << "frame " << f;
    ASSERT_NEAR(clip->Sample(f, 1), tone->Sample(f, 0), c.tolerance) << "frame " << f;
  }

  // The skip comes after the ReadWav checks, so a bad recording still fails on a machine without
  // soxi.
  if (!SoxiOnPath()) GTEST_SKIP() << "soxi is not on PATH; the file was checked with ReadWav only";
  EXPECT_EQ(Soxi("-r", file), "48000");
  EXPECT_EQ(Soxi("-c", file), "2");
  EXPECT_EQ(Soxi("-s", file), "24000");
  EXPECT_EQ(Soxi("-b", file), c.bits);
  EXPECT_EQ(Soxi("-D", file), "0.500000");
}

INSTANTIATE_TEST_SUITE_P(AudioFormats, AudioRecorderTest,
                         ::testing::Values(RecordCase{WavSampleFormat::Pcm16, "16", 1.0f / 16000},
                                           RecordCase{WavSampleFormat::Float32, "32", 0.0f}));

// The second stem joins after 3 * 800 = 2400 frames. Sharing group 5, it must enter at 2400 % 1000
// = 400, where the first stem is by then, so from there on each sample is exactly doubled.
// Starting at its own frame 0 would give beat(400) + beat(0) instead.
TEST_F(AudioDeviceTest, RecordingOfTwoStemsShowsThemSampleLocked) {
  const auto folder = testing_support::FreshFolder("audio-recorder-stems");
  const auto file = folder / "stems.wav";
  const auto beat = testing_support::Ramp(1000, 1.0f / 2048);
  {
    AudioSystem audio(std::make_unique<WavRecorderDevice>(file, WavSampleFormat::Float32));
    audio.mixer().StartVoice({beat, -1, 1, false, true, 5});
    for (int frame = 0; frame < 3; ++frame) audio.Update(1.0 / 60);
    audio.mixer().StartVoice({beat, -1, 1, false, true, 5});
    for (int frame = 0; frame < 3; ++frame) audio.Update(1.0 / 60);
  }
  const auto clip = ReadBack(file);
  ASSERT_NE(clip, nullptr);
  ASSERT_EQ(clip->frames(), 4800u);
  for (std::size_t f = 0; f < 4800; ++f) {
    const float one = beat->Sample(f % 1000, 0);
    ASSERT_FLOAT_EQ(clip->Sample(f, 0), f < 2400 ? one : 2 * one) << "frame " << f;
  }
}

// A plain file named "taken" stands where the parent folder would have to be, so the recording
// cannot be created. The device must log that and still mix its 800 frames, so the mixer's clock
// keeps running.
TEST_F(AudioDeviceTest, RecorderThatCannotCreateItsFileMixesOnWithAnError) {
  const auto folder = testing_support::FreshFolder("audio-recorder-blocked");
  std::ofstream(folder / "taken") << "a file where the folder should be";
  AudioMixer mixer;
  WavRecorderDevice device(folder / "taken" / "mix.wav");
  device.Start(mixer);
  EXPECT_FALSE(device.recording());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot create recording"));
  device.Advance(1.0 / 60);
  EXPECT_EQ(mixer.framesMixed(), 800u);
}

// Sets an environment variable for one test.
class ScopedEnv {
 public:
  // The old value is copied into a string before setenv, which may invalidate the pointer getenv
  // returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
      had_ = true;
    }
    ::setenv(name, value, 1);
  }
  // A variable that was not set before is removed again rather than left empty.
  ~ScopedEnv() {
    if (had_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Just the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::string old_;
  // Tells a variable that was set to an empty value from one that was not set.
  bool had_ = false;
};

TEST_F(AudioDeviceTest, SdlDeviceOpensOnTheDummyDriver) {
  // Declared before the device, so it is destroyed after it and the driver choice holds for the
  // device's whole life. The mixer likewise outlives the device that pulls from it.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioMixer mixer;
  SdlAudioDevice device;
  device.Start(mixer);
  if (!device.opened()) GTEST_SKIP() << "SDL's dummy audio driver is not available here";
  EXPECT_FALSE(device.fellBack());
  device.Stop();
  EXPECT_FALSE(device.opened());
  // After Stop the callback thread is gone: the clock stands still.
  const std::uint64_t mixed = mixer.framesMixed();
  device.Advance(1.0 / 60);
  EXPECT_EQ(mixer.framesMixed(), mixed);
}

// With an unknown driver name SDL cannot open a device. The fallback must then take its time from
// Advance, 800 frames for 1/60 s, and Stop must clear the fallback state.
TEST_F(AudioDeviceTest, SdlDeviceWithoutADriverFallsBackToTheNullDevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  AudioMixer mixer;
  SdlAudioDevice device;
  device.Start(mixer);
  EXPECT_FALSE(device.opened());
  EXPECT_TRUE(device.fellBack());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "playing silently"));
  device.Advance(1.0 / 60);
  EXPECT_EQ(mixer.framesMixed(), 800u);
  device.Stop();
  EXPECT_FALSE(device.fellBack());
}

// The device fades in from silence and out to it, a step of 1/FadeFrames a frame, so its output
// never jumps: starting, pausing and stopping make no click.
TEST(SdlAudioRamp, MovesTheGainOneStepAFrameAndNeverJumps) {
  // The 100 extra frames show that the gain holds at its target once the fade is done.
  constexpr int frames = SdlAudioDevice::FadeFrames + 100;
  std::vector<float> block(frames * 2, 0.8f);
  float gain = 0;
  SdlAudioDevice::Ramp(block.data(), frames, &gain, 1);
  EXPECT_EQ(gain, 1.0f);
  // The gain steps before it is applied: frame 0 already has 1/FadeFrames, and frame FadeFrames -
  // 1 is the first at full gain.
  EXPECT_NEAR(block[0], 0.8f / SdlAudioDevice::FadeFrames, 1e-6);
  EXPECT_EQ(block[0], block[1]) << "both channels of a frame get the same gain";
  EXPECT_FLOAT_EQ(block[2 * (SdlAudioDevice::FadeFrames - 1)], 0.8f);
  EXPECT_FLOAT_EQ(block.back(), 0.8f);
  for (int frame = 1; frame < frames; ++frame) {
    EXPECT_LE(std::abs(block[2 * frame] - block[2 * (frame - 1)]), 0.8f / SdlAudioDevice::FadeFrames + 1e-6f)
        << "frame " << frame;
  }

  // A fade out that starts half way in comes down from where it is, and stays at silence.
  std::vector<float> out(frames * 2, 0.5f);
  // Ramp continues from the gain it is handed, so coming down from 0.5 takes half of FadeFrames,
  // and the frame at that index is silent.
  gain = 0.5f;
  SdlAudioDevice::Ramp(out.data(), frames, &gain, 0);
  EXPECT_EQ(gain, 0.0f);
  EXPECT_NEAR(out[0], 0.5f * (0.5f - 1.0f / SdlAudioDevice::FadeFrames), 1e-6);
  EXPECT_EQ(out[2 * (SdlAudioDevice::FadeFrames / 2)], 0.0f);
  EXPECT_EQ(out.back(), 0.0f);
}

TEST_F(AudioDeviceTest, SdlDevicePausedStopsPullingAndResumesWhereItWas) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioMixer mixer;
  // A small buffer makes the callbacks frequent: 256 frames last about 5.3 ms at 48 kHz.
  SdlAudioDevice device(256);
  device.Start(mixer);
  if (!device.opened()) GTEST_SKIP() << "SDL's dummy audio driver is not available here";
  // The dummy driver calls back on its own thread in real time.
  const auto waitFor = [&](auto done) {
    // Polls for about a second at most (200 * 5 ms), so a slow machine gets time while a fast one
    // moves on at once.
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
  };
  ASSERT_TRUE(waitFor([&] { return mixer.framesMixed() > 0; }));
  device.SetPaused(true);
  EXPECT_TRUE(device.paused());
  // Read straight after SetPaused, so the count must already be final: SetPaused may not return
  // while blocks are still being pulled. The 60 ms that follow would fit some eleven buffers.
  const std::uint64_t atPause = mixer.framesMixed();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(mixer.framesMixed(), atPause) << "a paused device pulls nothing";
  device.SetPaused(false);
  EXPECT_TRUE(waitFor([&] { return mixer.framesMixed() > atPause; }));
  device.Stop();
  EXPECT_FALSE(device.opened());
}

// A request above the maximum is cut to it, 4096 to 1024, while a smaller one is kept as given.
TEST(SdlAudioDevice, TakesABufferOfAtMost1024Frames) {
  EXPECT_EQ(SdlAudioDevice(4096).bufferFrames(), SdlAudioDevice::MaxBufferFrames);
  EXPECT_EQ(SdlAudioDevice(256).bufferFrames(), 256);
  EXPECT_EQ(SdlAudioDevice::MaxBufferFrames, 1024);
}

}  // namespace
