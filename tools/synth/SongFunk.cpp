// Song2, a funk: E dorian at 122 with a light shuffle, ghost notes, a slap-style bass and a
// clavinet vamping Em7 to A7.
#include "tools/synth/Band.h"
#include "tools/synth/Drums.h"
#include "tools/synth/Random.h"
#include "tools/synth/Song.h"
#include "tools/synth/Tones.h"

namespace synth {

// Fills the eight stems one by one, then balances them. Each patch is copied into its lambda, so
// its settings must be complete before the lambda is made.
Song ComposeFunk() {
  // Two chords of 16 steps each, on degrees 0 and 3. Four tones add the seventh: from tonic 64,
  // degree 3 gives 69, 73, 76 and 79, an A7.
  const Band band(Groove(122, 0.1), kDorian, 64, {{0, 16, 0, 4}, {16, 16, 3, 4}});
  Song song{"funk", 122, {}};
  // A default Loop has no frames and Loop::Add ignores sound sent to it, so the stems need their
  // length first.
  for (Loop& stem : song.stems) stem = band.NewLoop();

  Loop& drums = song.stems[kDrums];
  // The two bars match except for an extra kick at step 30, which leads back to the top. A decay
  // of 0.25 makes each hit 0.55 s long.
  band.Beat(drums, "X.x...x.X..x....X.x...x.X..x..x.", [](double v, int) { return Kick(v, {140, 50, 0.025, 0.25, 0.3}); });
  // The second seed number differs for each noisy part, so parts that hit on the same step do not
  // share one grain.
  band.Beat(drums, "....X..o.o..X..o", [](double v, int step) { return Snare(v, MixSeed(2, 1, step), 210, 0.12); });

  SynthPatch bass;
  bass.saw = 1, bass.cutoff = 200, bass.keyTrack = 1, bass.filterEnv = 2500, bass.filterDecay = 0.07, bass.q = 1.4;
  bass.attack = 0.002, bass.decay = 0.2, bass.sustain = 0.4, bass.release = 0.04, bass.drive = 1.5;
  band.Line(song.stems[kBass], "R..oR.r.f.sR..o.", -2, [bass](double hz, double held, double v) { return Synth(bass, hz, held, v); });

  SynthPatch clav;
  clav.saw = 0, clav.square = 1, clav.pulseWidth = 0.25, clav.cutoff = 800, clav.keyTrack = 2;
  clav.filterEnv = 3000, clav.filterDecay = 0.05, clav.q = 2.0, clav.attack = 0.001, clav.decay = 0.08;
  clav.sustain = 0.15, clav.release = 0.03;
  band.Stabs(song.stems[kChords], "x.xx..x.x.xX..x.", 67, [clav](double hz, double held, double v) { return Synth(clav, hz, held, v); });

  SynthPatch wah;
  wah.saw = 1, wah.cutoff = 600, wah.keyTrack = 1, wah.filterEnv = 3500, wah.filterDecay = 0.18, wah.q = 4;
  wah.attack = 0.005, wah.decay = 0.2, wah.sustain = 0.7, wah.release = 0.1, wah.vibrato = 0.3, wah.drive = 1.0;
  // Entries do not overlap: {4, 2, 7} is done by step 6, before {7, 1, 6}, and the last ends on
  // step 32, the loop's end.
  band.Melody(song.stems[kLead],
              {{2, 1, 4}, {3, 1, 6}, {4, 2, 7}, {7, 1, 6}, {8, 2, 4}, {11, 1, 2}, {12, 3, 4},
               {16, 2, 3}, {18, 1, 5}, {19, 1, 6}, {20, 3, 7}, {24, 1, 6}, {25, 1, 5}, {26, 2, 3}, {28, 4, 2}},
              0, [wah](double hz, double held, double v) { return Synth(wah, hz, held, v); });

  band.Arpeggio(song.stems[kArp], "1.31.2.31.3.21.3", 64, [](double hz, double held, double v) {
    // The seed uses the pitch cut to whole hertz, so a repeated note gets the same grain each
    // time: 329.63 Hz seeds with 329.
    return Pluck(hz, held, v, 0.985, MixSeed(2, 4, static_cast<std::uint64_t>(hz)));
  });

  Loop& perc = song.stems[kPerc];
  band.Beat(perc, "xoxoxoxoxoxoxoXo", [](double v, int step) { return HiHat(v, MixSeed(2, 5, step), 0.04); });
  // A decay of 0.25 makes this hat ring for 1 s, about eight steps, against 0.16 s for the closed
  // ones.
  band.Beat(perc, "..............x.", [](double v, int step) { return HiHat(v, MixSeed(2, 6, step), 0.25); }, 0.7);
  band.Beat(perc, "....x.......x...", [](double v, int step) { return Tambourine(v, MixSeed(2, 7, step)); }, 0.4);

  band.Sustain(song.stems[kPad], 62, [](double hz, double held, double v) { return Organ(hz, held, v); });

  SynthPatch horns;
  horns.saw = 1, horns.unison = 2, horns.detuneCents = 8, horns.cutoff = 600, horns.keyTrack = 1.5;
  horns.filterEnv = 3000, horns.filterDecay = 0.1, horns.attack = 0.015, horns.decay = 0.2;
  horns.sustain = 0.7, horns.release = 0.08;
  band.Melody(song.stems[kCounter],
              {{6, 1, 2}, {12, 1, 4}, {13, 1, 6}, {14, 2, 7}, {22, 1, 3}, {28, 1, 3}, {29, 1, 5}, {30, 2, 6}}, 0,
              [horns](double hz, double held, double v) { return Synth(horns, hz, held, v); });

  // Must come last, because it measures what the stems already hold; sound added later would shift
  // the levels. The values follow the order of the Stem enum, with drums and bass well above the
  // rest.
  Balance(song, {0.20, 0.17, 0.06, 0.08, 0.05, 0.05, 0.05, 0.05});
  return song;
}

}  // namespace synth
