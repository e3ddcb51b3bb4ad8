// Song4, a latin groove: A harmonic minor at 140 on a 3-2 son clave, a tumbao bass, congas,
// a trumpet line and marimba.
#include "tools/synth/Band.h"
#include "tools/synth/Drums.h"
#include "tools/synth/Random.h"
#include "tools/synth/Song.h"
#include "tools/synth/Tones.h"

namespace synth {

// Every part is drawn into its own loop through the one Band, so all parts share tempo, key and
// chord plan. The voices are lambdas that turn one hit or note into a sound; Band decides when
// they are called.
Song ComposeLatin() {
  // The four chord spans start at 0, 8, 16 and 24 and last 8 each, so they fill 0 to 32 without a
  // gap. Chord degrees count from zero: 0, 3, 4, 0 is i-iv-V-i.
  const Band band(Groove(140, 0), kHarmonicMinor, 57, {{0, 8, 0}, {8, 8, 3}, {16, 8, 4, 4}, {24, 8, 0}});
  Song song{"latin", 140, {}};
  // All stems come from the same band, because MakeSoundSet throws when the stems of a song differ
  // in length.
  for (Loop& stem : song.stems) stem = band.NewLoop();

  Loop& drums = song.stems[kDrums];
  band.Beat(drums, "X..x....X..x....", [](double v, int) { return Kick(v, {130, 55, 0.03, 0.25, 0.15}); });
  // The seed combines the song number, a layer number and the step, so a rebuild gives the same
  // noise while each layer keeps its own.
  band.Beat(drums, "....x..x....x.x.....x..x....xxX.", [](double v, int step) { return Rim(v, MixSeed(4, 1, step)); }, 0.8);

  SynthPatch bass;
  // For a 110 Hz note at velocity 1 the filter opens at 300 + 110 + 1200 = 1610 Hz and sinks
  // towards 410 Hz.
  bass.saw = 0.5, bass.triangle = 0.5, bass.cutoff = 300, bass.keyTrack = 1, bass.filterEnv = 1200;
  bass.filterDecay = 0.1, bass.attack = 0.003, bass.decay = 0.3, bass.sustain = 0.6, bass.release = 0.05;
  // Step 0 is a dot: the bass enters at steps 3, 6, 11 and 14, off the downbeat.
  band.Line(song.stems[kBass], "...f..R-...r..R-", -1, [bass](double hz, double held, double v) { return Synth(bass, hz, held, v); });

  band.Stabs(song.stems[kChords], ".x..x.x..x..x.x.", 57,
             [](double hz, double held, double v) { return Keys(hz, held, v, 0.7); });

  SynthPatch trumpet;
  trumpet.saw = 1, trumpet.cutoff = 700, trumpet.keyTrack = 1.5, trumpet.filterEnv = 2500, trumpet.filterDecay = 0.12;
  trumpet.attack = 0.02, trumpet.decay = 0.25, trumpet.sustain = 0.8, trumpet.release = 0.1;
  // Vibrato starts after 0.15 s and takes another 0.3 s to reach full depth, so short notes stay
  // straight.
  trumpet.vibrato = 0.3, trumpet.vibratoDelay = 0.15;
  band.Melody(song.stems[kLead],
              {{0, 2, 4}, {2, 2, 7}, {4, 1, 6}, {5, 1, 7}, {6, 2, 9}, {8, 3, 5}, {11, 1, 4}, {12, 4, 3},
               {16, 2, 6}, {18, 2, 8}, {20, 2, 3}, {22, 2, 1}, {24, 4, 2}, {28, 2, 4}, {30, 2, 6}},
              0, [trumpet](double hz, double held, double v) { return Synth(trumpet, hz, held, v); });

  // The four-step cell 13.2 comes three times, and 1.3. closes the bar.
  band.Arpeggio(song.stems[kArp], "13.213.213.21.3.", 69, [](double hz, double held, double v) { return Marimba(hz, held, v); });

  Loop& perc = song.stems[kPerc];
  // The hits fall on steps 0, 6 and 12, then 20 and 24: three in the first half, two in the
  // second.
  band.Beat(perc, "X.....X.....X.......X...X.......", [](double v, int) { return Clave(v); }, 0.6);
  // The three conga layers use steps 4 and 12, 14 and 15, and 6, so they never strike together.
  band.Beat(perc, "....x.......x...", [](double v, int step) { return Conga(v, 330, true, MixSeed(4, 5, step)); });
  band.Beat(perc, "..............xx", [](double v, int step) { return Conga(v, 330, false, MixSeed(4, 6, step)); });
  band.Beat(perc, "......x.........", [](double v, int step) { return Conga(v, 220, false, MixSeed(4, 7, step)); });
  band.Beat(perc, "x.o.x.o.x.o.x.o.", [](double v, int step) { return Shaker(v, MixSeed(4, 8, step)); }, 0.5);
  band.Beat(perc, "X...x...X...x...", [](double v, int) { return Cowbell(v); }, 0.3);

  SynthPatch strings;
  strings.saw = 1, strings.unison = 3, strings.detuneCents = 12, strings.cutoff = 1400, strings.keyTrack = 0.3;
  strings.attack = 0.3, strings.decay = 1, strings.sustain = 0.85, strings.release = 0.5, strings.vibrato = 0.08;
  band.Sustain(song.stems[kPad], 52, [strings](double hz, double held, double v) { return Synth(strings, hz, held, v); });

  // Each note enters halfway through a chord. The seed uses the frequency cut to a whole number,
  // so a repeated pitch gets the same breath noise.
  band.Melody(song.stems[kCounter], {{4, 4, 2}, {12, 4, 0}, {20, 4, 1}, {28, 4, -1}}, 1,
              [](double hz, double held, double v) { return Flute(hz, held, v, MixSeed(4, 9, static_cast<std::uint64_t>(hz))); });

  // MakeSoundSet later applies one gain to all eight stems, so the ratios between them survive
  // into the files.
  Balance(song, {0.17, 0.16, 0.07, 0.08, 0.06, 0.06, 0.05, 0.05});
  return song;
}

}  // namespace synth
