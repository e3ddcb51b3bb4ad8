/*
 * Plays AudioSource components into an audio system whose null device keeps the last mixed block,
 * and checks the samples, meters, times and voice counts that come out. A test makes a source in
 * the headless app's scene, plays or changes it, then steps with Frame, which runs the app before
 * the audio. Constant clips turn a mix into one sum that can be checked, while ramps show which
 * clip position was heard. Sources find their audio system through the static main pointer, so
 * SetUp has to set it before a test plays anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/Instantiate.h"
#include "tests/engine/AudioTestClips.h"
#include "tests/engine/TestApp.h"

using namespace engine;
using testing_support::Level;
using testing_support::Ramp;

namespace {

// Counts frames, not floats: the stereo block of one step holds twice as many, 1600 values, with
// the left sample of frame f at index 2 * f.
constexpr std::size_t FrameSamples = 800;  // one 60 fps frame at 48 kHz

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearHistory();
    RegisterAudioComponents();
    auto device = std::make_unique<NullAudioDevice>();
    // Taken before the move below empties the unique_ptr; the audio system then owns the device,
    // so this pointer is only good while audio lives.
    null = device.get();
    audio = std::make_unique<AudioSystem>(std::move(device));
    // The app has an audio system of its own; this makes the fixture's one the main system, so its
    // device is the one that hears the sources.
    AudioSystem::SetMain(audio.get());
  }
  void TearDown() override {
    // The app goes first, so its scene and sources are torn down while the audio system they play
    // through still exists.
    app.reset();
    audio.reset();
    Log::SetEcho(true);
  }

  // One frame of the app, then the audio step where the application runs it.
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      app->AdvanceFrame();
      audio->Update(app->frameStep());
    }
  }
  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool loop = false, int group = 0) {
    GameObject* object = app->scene().CreateObject("Speaker");
    auto* source = object->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->loop = loop;
    source->loopGroup = group;
    return source;
  }
  // A failed ASSERT here leaves only this helper, so the calling test carries on; the reason text
  // tells which call failed.
  void ExpectBlock(float value, const std::string& why) {
    ASSERT_EQ(null->lastBlock().size(), FrameSamples * 2) << why;
    for (float sample : null->lastBlock()) ASSERT_FLOAT_EQ(sample, value) << why;
  }

  std::unique_ptr<HeadlessApp> app = testing_support::MakeApp("audio-source");
  NullAudioDevice* null = nullptr;
  std::unique_ptr<AudioSystem> audio;
};

struct VolumeCase {
  float set;
  float expected;
};

class AudioSourceVolumeTest : public AudioSourceTest, public ::testing::WithParamInterface<VolumeCase> {};

// The setter clamps at once, and the meter then shows the clamped value in use: 2.5 becomes 1 and
// peaks at 0.5, while -1 and NaN become 0 and peak at 0.
TEST_P(AudioSourceVolumeTest, VolumeIsClampedToUnitRange) {
  AudioSource* source = MakeSource(Level(0.5f, 48000), true);
  source->SetVolume(GetParam().set);
  EXPECT_FLOAT_EQ(source->volume(), GetParam().expected);
  source->Play();
  Frame();
  EXPECT_FLOAT_EQ(source->level().peak, 0.5f * GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(AudioValues, AudioSourceVolumeTest,
                         ::testing::Values(VolumeCase{-1, 0}, VolumeCase{0, 0}, VolumeCase{0.3f, 0.3f},
                                           VolumeCase{1, 1}, VolumeCase{2.5f, 1},
                                           VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0}));

// Setting the field takes a different way in than SetVolume, yet 4.0 must end up as 1 after the
// next frame. The peak goes from 0.5 * 0.25 = 0.125 to 0.5 on the voice that is already playing.
TEST_F(AudioSourceTest, VolumeWrittenThroughItsFieldIsClampedAndHeardNextFrame) {
  AudioSource* source = MakeSource(Level(0.5f, 48000), true);
  source->SetVolume(0.25f);
  source->Play();
  Frame();
  EXPECT_FLOAT_EQ(source->level().peak, 0.125f);
  const FieldBase* volume = FieldRegistry::Instance().Find<AudioSource>()->FindField("volume");
  ASSERT_NE(volume, nullptr);
  ASSERT_TRUE(volume->SetNumber(*source, 4.0));  // as a tween or an animation track would
  Frame();
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  EXPECT_FLOAT_EQ(source->level().peak, 0.5f);
}

// The second one-shot is scaled to 0.5 * 0.5 = 0.25, so the first block sums to 0.6. Each one-shot
// lasts 4800 frames, six steps, so after Stop both still sound and leave 0.25 + 0.25 = 0.5.
TEST_F(AudioSourceTest, TwoOneShotsOfOneFrameBothSoundAndStopLeavesThemRinging) {
  AudioSource* source = MakeSource(Level(0.1f, 48000), true);
  source->Play();
  source->PlayOneShot(Level(0.25f, 4800));
  source->PlayOneShot(Level(0.5f, 4800), 0.5f);
  Frame();
  ExpectBlock(0.1f + 0.25f + 0.25f, "main voice and both one-shots");
  EXPECT_FLOAT_EQ(source->level().peak, 0.6f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  Frame();
  ExpectBlock(0.5f, "Stop ends the main voice only");
}

// The source needs no clip of its own to play one-shots. Its volume also reaches one already
// sounding: 0.8 * 0.5 gives 0.4, and halving the volume gives 0.2.
TEST_F(AudioSourceTest, OneShotsFollowTheSourcesVolumeTimesTheirScale) {
  AudioSource* source = MakeSource(nullptr);
  source->PlayOneShot(Level(0.8f, 4800), 0.5f);
  Frame();
  ExpectBlock(0.4f, "full volume");
  source->SetVolume(0.5f);
  Frame();
  ExpectBlock(0.2f, "half volume");
}

struct MuteCase {
  bool throughField;
};

class AudioSourceMuteTest : public AudioSourceTest, public ::testing::WithParamInterface<MuteCase> {};

// A muted voice keeps advancing. Three steps are heard and five are muted, so the time stands at 8
// * 800 = 6400 frames and the first block after unmuting starts at ramp frame 6400, not at 2400
// where the mute began.
TEST_P(AudioSourceMuteTest, MutedSourceIsSilentButKeepsItsPlace) {
  const auto ramp = Ramp(48000, 1.0f / 65536);
  AudioSource* source = MakeSource(ramp);
  const auto setMute = [&](bool on) {
    if (GetParam().throughField) {
      FieldRegistry::Instance().Find<AudioSource>()->FindField("mute")->SetNumber(*source, on ? 1 : 0);
    } else {
      source->SetMute(on);
    }
  };
  source->Play();
  Frame(3);
  EXPECT_FLOAT_EQ(null->lastBlock()[0], ramp->Sample(2 * FrameSamples, 0));
  setMute(true);
  Frame(5);
  ExpectBlock(0, "muted");
  EXPECT_EQ(source->level().peak, 0.0f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 8.0 * FrameSamples / 48000);
  setMute(false);
  Frame();
  for (std::size_t f = 0; f < FrameSamples; ++f) {
    ASSERT_FLOAT_EQ(null->lastBlock()[2 * f], ramp->Sample(8 * FrameSamples + f, 0)) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(AudioWays, AudioSourceMuteTest, ::testing::Values(MuteCase{false}, MuteCase{true}));

// Both loops share group 1, so the late one joins at the position the first has reached: after
// four steps that is 3200 % 1000 = 200, not 0. In phase, every sample is twice the ramp's, and the
// ramp stays below 0.5 so the sum stays below 1.
TEST_F(AudioSourceTest, StemsOfOneBoardStartedFramesApartStayInPhase) {
  const auto beat = Ramp(1000, 1.0f / 2048);
  AudioSource* drums = MakeSource(beat, true, 1);
  AudioSource* bass = MakeSource(beat, true, 1);
  drums->Play();
  Frame(4);
  bass->Play();
  for (int frame = 0; frame < 6; ++frame) {
    Frame();
    EXPECT_DOUBLE_EQ(bass->time(), drums->time());
    // framesMixed already includes the block just made, so one step is taken off to get the
    // position of its first frame.
    const std::uint64_t start = null->framesMixed() - FrameSamples;
    for (std::size_t f = 0; f < FrameSamples; ++f) {
      ASSERT_FLOAT_EQ(null->lastBlock()[2 * f], 2 * beat->Sample((start + f) % 1000, 0)) << "frame " << f;
    }
  }
}

TEST_F(AudioSourceTest, ClipAtHalfRatePlaysForItsLengthThenStops) {
  // A quarter second at 24 kHz: exactly 15 frames of 1/60 s.
  AudioSource* source = MakeSource(Level(0.5f, 6000, 24000));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Frame(14);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 14.0 / 60, 1e-9);
  ExpectBlock(0.5f, "still sounding");
  Frame();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0);
  // Output frame 11999, the last of the clip, falls on source position 5999.5. It lies halfway
  // between the last sample and silence, hence 0.25 at index 799 and still 0.5 just before it.
  EXPECT_FLOAT_EQ(null->lastBlock()[2 * 798], 0.5f);
  EXPECT_FLOAT_EQ(null->lastBlock()[2 * 799], 0.25f) << "the last frame fades to silence halfway";
  Frame();
  ExpectBlock(0, "ended");
}

enum class Removal { DestroyObject, DestroyComponent, DeactivateObject, DisableComponent };

class AudioSourceRemovalTest : public AudioSourceTest, public ::testing::WithParamInterface<Removal> {};

// Looping voice and one-shot share the clip, giving 0.5 + 0.5 = 1 beforehand. Whichever way the
// source goes, one further step must leave no voice in the mixer.
TEST_P(AudioSourceRemovalTest, SourceGoingAwayStopsEveryVoiceAndFreesItsClips) {
  auto clip = Level(0.5f, 48000);
  AudioSource* source = MakeSource(clip, true);
  source->Play();
  source->PlayOneShot(clip);
  Frame();
  ExpectBlock(1.0f, "before");
  EXPECT_EQ(audio->mixer().playingVoiceCount(), 2);
  switch (GetParam()) {
    case Removal::DestroyObject: Destroy(&source->gameObject()); break;
    case Removal::DestroyComponent: Destroy(source); break;
    case Removal::DeactivateObject: source->gameObject().SetActive(false); break;
    case Removal::DisableComponent: source->SetEnabled(false); break;
  }
  Frame();
  ExpectBlock(0, "after");
  EXPECT_EQ(audio->mixer().playingVoiceCount(), 0);
  // A destroyed source leaves the test's own reference only. A source that is merely inactive or
  // disabled keeps its clip field, which makes two; a higher count would mean a voice still holds
  // the clip.
  EXPECT_EQ(clip.use_count(), GetParam() == Removal::DestroyObject || GetParam() == Removal::DestroyComponent ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(AudioWays, AudioSourceRemovalTest,
                         ::testing::Values(Removal::DestroyObject, Removal::DestroyComponent,
                                           Removal::DeactivateObject, Removal::DisableComponent));

TEST_F(AudioSourceTest, SourceOutlivingTheAudioSystemIsSilentAndSafe) {
  AudioSource* source = MakeSource(Level(0.5f, 48000), true);
  source->Play();
  Frame();
  audio.reset();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->level().peak, 0.0f);
  Destroy(&source->gameObject());
  // Frame cannot be used here, since it calls Update on the audio system that was just reset.
  app->AdvanceFrame();
  EXPECT_EQ(app->scene().objectCount(), 0u);
}

// The copy is playing as soon as Instantiate returns, without a call to Play, so clip, loop and
// volume have to be in place before it wakes. The block of 0.5 * 0.5 = 0.25 shows that the volume
// came along.
TEST_F(AudioSourceTest, PlayOnAwakeStartsACopyMadeFromATemplate) {
  Scene dormant(Scene::Kind::Dormant);
  GameObject* stem = dormant.CreateObject("Stem");
  auto* original = stem->AddComponent<AudioSource>();
  original->clip = Level(0.5f, 48000);
  original->loop = true;
  original->SetVolume(0.5f);
  EXPECT_FALSE(original->isPlaying()) << "nothing plays in a dormant scene";
  GameObject* copy = Instantiate(*stem, nullptr, &app->scene());
  auto* source = copy->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  Frame();
  ExpectBlock(0.25f, "the copy plays at the template's volume");
}

TEST_F(AudioSourceTest, SourceRegistersItsFields) {
  const ComponentType* type = FieldRegistry::Instance().Find("AudioSource");
  ASSERT_NE(type, nullptr);
  // Compared as one string, so adding, renaming or reordering a field fails here too.
  EXPECT_EQ(type->FieldNames(), "clip, volume, mute, loop, playOnAwake, loopGroup");
  EXPECT_NE(type->FindOperation("Play"), nullptr);
  EXPECT_NE(type->FindOperation("Stop"), nullptr);
}

TEST_F(AudioSourceTest, PlayOnAnInactiveSourceWarnsAndPlaysNothing) {
  AudioSource* source = MakeSource(Level(0.5f, 48000), true);
  source->gameObject().SetActive(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  // The warning starts with the name of the object, which MakeSource sets to Speaker.
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Speaker: AudioSource.Play on a source that is not active"));
  Frame();
  ExpectBlock(0, "inactive");
}

TEST_F(AudioSourceTest, PlayWithoutAnAudioSystemWarns) {
  // Only the main pointer is cleared; the fixture still owns its audio system and frees it in
  // TearDown.
  AudioSystem::SetMain(nullptr);
  AudioSource* source = MakeSource(Level(0.5f, 48000));
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no audio system is running"));
}

}  // namespace
