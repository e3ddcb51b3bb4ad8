// Song3, a chill lo-fi: E-flat major at 124 felt in half time, swung, with dusty drums, a
// tine piano on major and minor sevenths, a breathy flute and the crackle of an old record.
#include "tools/synth/Band.h"
#include "tools/synth/Drums.h"
#include "tools/synth/Random.h"
#include "tools/synth/Song.h"
#include "tools/synth/Tones.h"

namespace synth {

Song ComposeLofi() {
  const Band band(Groove(124, 0.22), kMajor, 63, {{0, 8, 3, 4}, {8, 8, 2, 4}, {16, 8, 1, 4}, {24, 8, 0, 4}});
  Song song{"chill lo-fi", 124, {}};
  for (Loop& stem : song.stems) stem = band.NewLoop();

  Loop& drums = song.stems[kDrums];
  band.Beat(drums, "X......x..x.....X.....x...x..x..", [](double v, int) { return Kick(v, {110, 48, 0.03, 0.3, 0.05}); });
  band.Beat(drums, "........X.......", [](double v, int step) { return Snare(v, MixSeed(3, 1, step), 180, 0.12, 0.4); });
  band.Beat(drums, "...o.........o..", [](double v, int step) { return Rim(v, MixSeed(3, 2, step)); }, 0.6);
  drums.LowPass(4500);
  drums.Saturate(1.5);

  SynthPatch bass;
  bass.saw = 0, bass.triangle = 1, bass.cutoff = 400, bass.attack = 0.01, bass.decay = 0.5, bass.sustain = 0.7;
  bass.release = 0.1, bass.drive = 1.2;
  band.Line(song.stems[kBass], "R----.r-R---.f.r", -2, [bass](double hz, double held, double v) { return Synth(bass, hz, held, v); });

  band.Stabs(song.stems[kChords], "X------.x-----..", 62,
             [](double hz, double held, double v) { return ElectricPiano(hz, held, v); });
  song.stems[kChords].LowPass(3500);

  band.Melody(song.stems[kLead],
              {{2, 2, 5}, {4, 4, 4}, {10, 2, 6}, {12, 4, 4}, {18, 2, 5}, {20, 2, 7}, {22, 2, 5}, {26, 6, 6}}, 0,
              [](double hz, double held, double v) { return Flute(hz, held, v, MixSeed(3, 3, static_cast<std::uint64_t>(hz))); });

  band.Arpeggio(song.stems[kArp], "1.3.2.4.3.2.4.1.", 75, [](double hz, double held, double v) { return Bell(hz, held, v, 5.0, 0.9); });
  song.stems[kArp].Echo(band.groove().Frame(3), 0.3, 3);
  song.stems[kArp].LowPass(4000);  // a music box heard through an old speaker

  Loop& perc = song.stems[kPerc];
  band.Beat(perc, "x.o.x.o.x.o.x.oo", [](double v, int step) { return Shaker(v, MixSeed(3, 5, step), 0.12); });
  Random dust(MixSeed(3, 6));
  for (int k = 0; k < 90; ++k) {
    // One draw per statement: the order of draws inside one call's arguments is up to the
    // compiler, and the record must crackle the same whichever built the tool.
    const double at = dust.Uniform() * static_cast<double>(perc.frames());
    const double loudness = 0.3 + 0.7 * dust.Uniform();
    const std::uint64_t grain = dust.NextBits();
    perc.Add(at, Crackle(loudness, grain), 0.8);
  }
  perc.LowPass(8000);

  SynthPatch pad;
  pad.saw = 1, pad.unison = 2, pad.detuneCents = 10, pad.cutoff = 600, pad.keyTrack = 0.3;
  pad.attack = 0.6, pad.decay = 1, pad.sustain = 0.8, pad.release = 0.8;
  band.Sustain(song.stems[kPad], 58, [pad](double hz, double held, double v) { return Synth(pad, hz, held, v); });
  song.stems[kPad].LowPass(2500);

  band.Melody(song.stems[kCounter],
              {{5, 1, 4}, {6, 2, 5}, {13, 1, 4}, {14, 2, 2}, {21, 1, 1}, {22, 2, 3}, {29, 1, 2}, {30, 2, 4}}, -1,
              [](double hz, double held, double v) { return Pluck(hz, held, v, 0.99, MixSeed(3, 8, static_cast<std::uint64_t>(hz))); });

  Balance(song, {0.17, 0.15, 0.08, 0.07, 0.04, 0.035, 0.06, 0.05});
  return song;
}

}  // namespace synth
