// Song1, a bright pop: D major at 128, four on the floor, I-V-vi-IV.
#include "tools/synth/Band.h"
#include "tools/synth/Drums.h"
#include "tools/synth/Random.h"
#include "tools/synth/Song.h"
#include "tools/synth/Tones.h"

namespace synth {

// Builds the song stem by stem: notes are drawn first, then echoes are laid over the finished
// loops, and the balance comes last, once every stem has its sound.
Song ComposePop() {
  // Degrees are zero-based, so 0, 4, 5, 3 is I-V-vi-IV. The spans must go on filling 0 to 32, as
  // the melodies below do.
  const Band band(Groove(128, 0), kMajor, 62, {{0, 8, 0}, {8, 8, 4}, {16, 8, 5}, {24, 8, 3}});
  Song song{"bright pop", 128, {}};
  for (Loop& stem : song.stems) stem = band.NewLoop();

  Loop& drums = song.stems[kDrums];
  // The step is ignored, so the kick's sound depends on velocity alone. The extra hit on step 30
  // leads back to the start.
  band.Beat(drums, "X...x...X...x...X...x...X...x.x.", [](double v, int) { return Kick(v, {150, 52, 0.03, 0.3, 0.25}); });
  band.Beat(drums, "....X.......X...", [](double v, int step) { return Snare(v, MixSeed(1, 1, step), 200, 0.14); }, 0.7);
  // The clap doubles the snare on the same steps; its own layer number in the seed keeps the two
  // noises apart.
  band.Beat(drums, "....X.......X...", [](double v, int step) { return Clap(v, MixSeed(1, 2, step)); }, 0.45);

  SynthPatch bass;
  // The sub is a sine an octave below the note, added outside the unison voices.
  bass.saw = 0.6, bass.square = 0.4, bass.sub = 0.6, bass.cutoff = 250, bass.keyTrack = 1.5;
  bass.filterEnv = 1800, bass.filterDecay = 0.12, bass.q = 0.9;
  // A drive of 1.2 bends the wave through tanh and rescales it so that 1 stays 1: an input of 0.5
  // comes out near 0.64.
  bass.attack = 0.003, bass.decay = 0.25, bass.sustain = 0.6, bass.release = 0.05, bass.drive = 1.2;
  band.Line(song.stems[kBass], "R-.rR-.rR-.rR-o-", -2, [bass](double hz, double held, double v) { return Synth(bass, hz, held, v); });

  band.Stabs(song.stems[kChords], "X-.x-.x-..x-.x-.", 67,
             [](double hz, double held, double v) { return Keys(hz, held, v, 0.6); });

  SynthPatch lead;
  lead.saw = 0.3, lead.square = 0.7, lead.pulseWidth = 0.35, lead.cutoff = 1200, lead.keyTrack = 2;
  lead.filterEnv = 2500, lead.filterDecay = 0.2, lead.attack = 0.008, lead.decay = 0.2, lead.sustain = 0.75;
  lead.release = 0.12, lead.vibrato = 0.25;
  band.Melody(song.stems[kLead],
              {{0, 2, 2}, {2, 2, 4}, {4, 3, 7}, {7, 1, 6}, {8, 2, 6}, {10, 2, 4}, {12, 4, 8},
               {16, 2, 5}, {18, 2, 7}, {20, 3, 9}, {23, 1, 8}, {24, 2, 7}, {26, 2, 5}, {28, 4, 4}},
              0, [lead](double hz, double held, double v) { return Synth(lead, hz, held, v); });
  // The delay is taken from the groove, so it follows a change of tempo. Echo works on what the
  // loop already holds and therefore has to come after the melody.
  song.stems[kLead].Echo(band.groove().Frame(3), 0.3, 3);

  band.Arpeggio(song.stems[kArp], "1.2.3.4.5.4.3.2.", 74, [](double hz, double held, double v) {
    // Damping scales the string on each pass: at 440 Hz, 0.996 leaves about 0.17 after a second,
    // before the loop filter's own loss.
    return Pluck(hz, held, v, 0.996, MixSeed(1, 4, static_cast<std::uint64_t>(hz)));
  });
  song.stems[kArp].Echo(band.groove().Frame(3), 0.25, 3);

  Loop& perc = song.stems[kPerc];
  // The hats fall on steps 2, 6, 10 and 14, midway between the kicks.
  band.Beat(perc, "..x...x...x...x.", [](double v, int step) { return HiHat(v, MixSeed(1, 5, step), 0.11); });
  band.Beat(perc, "xoxoxoxoxoxoxoxo", [](double v, int step) { return Shaker(v, MixSeed(1, 6, step)); }, 0.5);
  band.Beat(perc, "....x.......x...", [](double v, int step) { return Tambourine(v, MixSeed(1, 7, step)); }, 0.5);

  SynthPatch pad;
  pad.saw = 1, pad.unison = 3, pad.detuneCents = 14, pad.cutoff = 900, pad.keyTrack = 0.5;
  pad.attack = 0.4, pad.decay = 1, pad.sustain = 0.8, pad.release = 0.6;
  band.Sustain(song.stems[kPad], 60, [pad](double hz, double held, double v) { return Synth(pad, hz, held, v); });

  // Long notes last six units and a two-unit step leads into the next chord; the final note fills
  // the whole last chord.
  band.Melody(song.stems[kCounter],
              {{0, 6, 2}, {6, 2, 4}, {8, 6, 1}, {14, 2, -1}, {16, 6, 0}, {22, 2, 2}, {24, 8, -2}}, 1,
              [](double hz, double held, double v) { return Bell(hz, held, v, 3.5, 1.0); });

  // Just the proportions matter here, since MakeSoundSet normalises the summed song afterwards.
  Balance(song, {0.20, 0.15, 0.08, 0.08, 0.05, 0.05, 0.06, 0.05});
  return song;
}

}  // namespace synth
