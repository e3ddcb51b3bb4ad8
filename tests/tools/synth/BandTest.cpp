// The pieces the songs are built from: loops that wrap, the time grid, and parts whose
// pitches follow the chord of the moment.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/synth/Band.h"
#include "tools/synth/Groove.h"
#include "tools/synth/Loop.h"
#include "tools/synth/Oscillator.h"

namespace {

using synth::Band;
using synth::Groove;
using synth::Loop;
using synth::Sound;

double Midi(double hz) { return 69 + 12 * std::log2(hz / 440.0); }

// Records every note a part asks for and returns a one-sample click for it.
struct Recorder {
  std::vector<double> midi, held;
  synth::Voice voice() {
    return [this](double hz, double seconds, double) {
      midi.push_back(std::round(Midi(hz)));
      held.push_back(seconds);
      return Sound{1.0f};
    };
  }
};

TEST(SynthLoop, SoundPastEitherEndWrapsRound) {
  const struct {
    double start;
    std::vector<std::size_t> lit;
  } cases[] = {
      {2, {2, 3, 4}},
      {8, {8, 9, 0}},
      {-1, {9, 0, 1}},
      {23, {3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Loop loop(10);
    loop.Add(c.start, Sound{1.0f, 2.0f, 3.0f});
    std::vector<float> expected(10, 0.0f);
    for (std::size_t i = 0; i < c.lit.size(); ++i) expected[c.lit[i]] = static_cast<float>(i + 1);
    EXPECT_EQ(loop.samples(), expected);
  }
}

TEST(SynthLoop, FiltersRunRoundTheSeam) {
  // A steady tone low-passed round the loop is as loud at the start as at the end: the
  // filter does not start from rest at frame 0.
  Loop loop(4800);
  Sound tone(4800);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<float>(std::sin(2 * synth::kPi * 100 * i / 48000.0));
  loop.Add(0, tone);
  loop.LowPass(200);
  const std::vector<float>& s = loop.samples();
  EXPECT_NEAR(s.front(), s.back() + (s.back() - s[s.size() - 2]), 2e-3);
}

TEST(SynthGroove, TwoBarsAreAWholeNumberOfFrames) {
  const struct {
    double bpm;
    std::size_t frames;
  } cases[] = {{120, 192000}, {128, 180000}, {140, 164571}};
  for (const auto& c : cases) {
    const Groove groove(c.bpm, 0);
    EXPECT_EQ(groove.frames(), c.frames) << c.bpm;
    EXPECT_DOUBLE_EQ(groove.Frame(groove.steps()), static_cast<double>(c.frames)) << c.bpm;
  }
}

TEST(SynthGroove, SwingPushesOnlyTheOffSixteenths) {
  const Groove groove(120, 0.25);  // 6000 frames a step
  EXPECT_DOUBLE_EQ(groove.Frame(0), 0);
  EXPECT_DOUBLE_EQ(groove.Frame(1), 7500);
  EXPECT_DOUBLE_EQ(groove.Frame(2), 12000);
  EXPECT_DOUBLE_EQ(groove.Frame(33), 32 * 6000 + 7500);
}

TEST(SynthBand, LinesFollowTheChord) {
  // C major, one G7 chord; the bass line's base is middle C.
  const Band band(Groove(120, 0), synth::kMajor, 60, {{0, 32, 4, 4}});
  Recorder notes;
  Loop loop = band.NewLoop();
  band.Line(loop, "r.t.f.s.o.l.n...", 0, notes.voice());
  const std::vector<double> once = {55, 59, 62, 65, 67, 50, 69};  // G3 B3 D4 F4 G4 D3 A4
  std::vector<double> expected = once;
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(notes.midi, expected);
}

TEST(SynthBand, ChordsAreVoicedNearTheirCentre) {
  const Band band(Groove(120, 0), synth::kMajor, 60, {{0, 16, 0}, {16, 16, 4}});
  Recorder notes;
  Loop loop = band.NewLoop();
  band.Stabs(loop, "x...............", 66, notes.voice());
  // C E G around F#4, then G B D.
  EXPECT_EQ(notes.midi, (std::vector<double>{60, 64, 67, 62, 67, 71}));
}

TEST(SynthBand, AHeldNoteCarriesAcrossTheSeam) {
  const Band band(Groove(120, 0), synth::kMajor, 60, {{0, 32, 0}});
  Recorder notes;
  Loop loop = band.NewLoop();
  band.Line(loop, "--..........r---", 0, notes.voice());
  ASSERT_EQ(notes.held.size(), 2u);
  // Steps 12-15 and the two holds that open the next bar: 6 steps of 0.125 s.
  for (double held : notes.held) EXPECT_DOUBLE_EQ(held, 0.75);
}

TEST(SynthBand, AWrongPatternIsRefusedByName) {
  const Band band(Groove(120, 0), synth::kMajor, 60, {{0, 32, 0}});
  Loop loop = band.NewLoop();
  const auto hit = [](double, int) { return Sound{1.0f}; };
  const struct {
    std::string pattern, says;
  } cases[] = {
      {"x..q", "\"x..q\": 'q' at step 3"},
      {"x....", "does not divide the 32-step loop"},
      {"", "does not divide"},
  };
  for (const auto& c : cases) {
    try {
      band.Beat(loop, c.pattern, hit);
      ADD_FAILURE() << "accepted \"" << c.pattern << "\"";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
