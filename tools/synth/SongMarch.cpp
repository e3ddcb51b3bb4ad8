// Song6, a march: B-flat major at 126, bass drum on the strong beats, a rattling snare
// cadence, tuba and brass oom-pah, a trumpet tune and a piccolo answering it.
#include "tools/synth/Band.h"
#include "tools/synth/Drums.h"
#include "tools/synth/Random.h"
#include "tools/synth/Song.h"
#include "tools/synth/Tones.h"

namespace synth {
namespace {

// One brass recipe serves three parts, which differ in base cutoff, filter sweep and attack.
// Changing a fixed value here changes the oom-pah, the trumpet and the horns together.
SynthPatch BrassPatch(double cutoff, double filterEnv, double attack) {
  SynthPatch brass;
  // Two voices sit at -7 and +7 cents with none in the centre; at 440 Hz they beat about 3.6 times
  // a second.
  brass.saw = 1, brass.unison = 2, brass.detuneCents = 7, brass.cutoff = cutoff, brass.keyTrack = 1.5;
  brass.filterEnv = filterEnv, brass.filterDecay = 0.15, brass.attack = attack, brass.decay = 0.3;
  // The vibrato is absent for 0.2 s and complete at 0.5 s, so short chords keep a steady pitch
  // while long notes bloom.
  brass.sustain = 0.8, brass.release = 0.12, brass.vibrato = 0.15, brass.vibratoDelay = 0.2;
  return brass;
}

}  // namespace

Song ComposeMarch() {
  // Degrees 0, 3, 4, 0 give I-IV-V-I, eight units each, filling 0 to 32.
  const Band band(Groove(126, 0), kMajor, 58, {{0, 8, 0}, {8, 8, 3}, {16, 8, 4, 4}, {24, 8, 0}});
  Song song{"march", 126, {}};
  for (Loop& stem : song.stems) stem = band.NewLoop();

  Loop& drums = song.stems[kDrums];
  band.Beat(drums, "X.......X.......", [](double v, int) { return Kick(v, {90, 55, 0.05, 0.45, 0.05}); });
  // An eight-step cell plays three times; the last eight steps replace it with four straight hits
  // and an accent on step 28.
  band.Beat(drums, "X.oxx.o.X.oxx.o.X.oxx.o.xxxxX...",
            [](double v, int step) { return Snare(v, MixSeed(6, 1, step), 210, 0.1, 1.2); }, 0.7);

  SynthPatch tuba;
  tuba.saw = 0.6, tuba.triangle = 0.6, tuba.cutoff = 300, tuba.keyTrack = 1.2, tuba.filterEnv = 800;
  tuba.filterDecay = 0.1, tuba.attack = 0.015, tuba.decay = 0.2, tuba.sustain = 0.7, tuba.release = 0.08;
  // The tuba takes steps 0, 4, 8 and 12, and the chords below answer on 2, 6, 10 and 14. Moving
  // one pattern without the other breaks the oom-pah.
  band.Line(song.stems[kBass], "R-..F-..R-..F-..", -1, [tuba](double hz, double held, double v) { return Synth(tuba, hz, held, v); });

  const SynthPatch pah = BrassPatch(500, 2000, 0.012);
  band.Stabs(song.stems[kChords], "..x-..x-..x-..x-", 57, [pah](double hz, double held, double v) { return Synth(pah, hz, held, v); });

  const SynthPatch trumpet = BrassPatch(700, 2800, 0.02);
  // Each note starts where the one before ends, and the last ends at 32, level with the chords.
  band.Melody(song.stems[kLead],
              {{0, 3, 2}, {3, 1, 4}, {4, 4, 7}, {8, 3, 5}, {11, 1, 4}, {12, 4, 3},
               {16, 2, 4}, {18, 2, 6}, {20, 2, 8}, {22, 2, 6}, {24, 4, 7}, {28, 4, 2}},
              0, [trumpet](double hz, double held, double v) { return Synth(trumpet, hz, held, v); });

  // The 3.5 ratio places the bell's overtones off the harmonic series, which gives the metallic
  // colour.
  band.Arpeggio(song.stems[kArp], "1.2.3.2.1.2.3.2.", 82, [](double hz, double held, double v) { return Bell(hz, held, v, 3.5, 0.5); });

  Loop& perc = song.stems[kPerc];
  // The single mark in 32 steps keeps the long crash rare, while the shorter one below returns on
  // steps 4 and 12 with noise of its own.
  band.Beat(perc, "X...............................", [](double v, int step) { return Crash(v, MixSeed(6, 5, step), 1.8); });
  band.Beat(perc, "....x.......x...", [](double v, int step) { return Crash(v, MixSeed(6, 6, step), 0.3); }, 0.5);

  // The slow 0.15 s attack and small filter sweep turn the same recipe into a soft backing.
  const SynthPatch horns = BrassPatch(400, 600, 0.15);
  band.Sustain(song.stems[kPad], 62, [horns](double hz, double held, double v) { return Synth(horns, hz, held, v); });

  // The piccolo rests through the first four units of every eight and plays in the last four,
  // mostly while the trumpet holds a long note.
  band.Melody(song.stems[kCounter],
              {{4, 1, 4}, {5, 1, 5}, {6, 2, 7}, {12, 1, 4}, {13, 1, 5}, {14, 2, 7},
               {20, 1, 6}, {21, 1, 7}, {22, 2, 8}, {28, 1, 7}, {29, 1, 6}, {30, 2, 4}},
              1, [](double hz, double held, double v) { return Flute(hz, held, v, MixSeed(6, 8, static_cast<std::uint64_t>(hz))); });

  Balance(song, {0.18, 0.15, 0.06, 0.08, 0.04, 0.05, 0.06, 0.05});
  return song;
}

}  // namespace synth
