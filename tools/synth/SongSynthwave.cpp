// Song5, a synthwave: F-sharp minor at 120, i-VI-III-VII, big gated snare, pulsing saw bass,
// supersaw chords and echoing arpeggios.
#include "tools/synth/Band.h"
#include "tools/synth/Drums.h"
#include "tools/synth/Random.h"
#include "tools/synth/Song.h"
#include "tools/synth/Tones.h"

namespace synth {

// Patches are captured by value in the lambdas, so each voice keeps its settings however the local
// patch is used later. Echoes are applied after their notes, and the balance after everything
// else.
Song ComposeSynthwave() {
  // Zero-based degrees 0, 5, 2, 6 spell i-VI-III-VII in the natural minor, each held for eight
  // units.
  const Band band(Groove(120, 0), kNaturalMinor, 54, {{0, 8, 0}, {8, 8, 5}, {16, 8, 2}, {24, 8, 6}});
  Song song{"synthwave", 120, {}};
  for (Loop& stem : song.stems) stem = band.NewLoop();

  Loop& drums = song.stems[kDrums];
  band.Beat(drums, "X...X...X...X...", [](double v, int) { return Kick(v, {160, 50, 0.03, 0.3, 0.2}); });
  band.Beat(drums, "....X.......X...", [](double v, int step) { return Snare(v, MixSeed(5, 1, step), 180, 0.35, 0.8); }, 0.8);
  // The clap shares the snare's steps at a lower level, with a separate seed so that it adds
  // texture rather than the same noise twice.
  band.Beat(drums, "....X.......X...", [](double v, int step) { return Clap(v, MixSeed(5, 2, step)); }, 0.3);

  SynthPatch bass;
  bass.saw = 1, bass.unison = 2, bass.detuneCents = 6, bass.cutoff = 200, bass.keyTrack = 1, bass.filterEnv = 2000;
  // The pulse comes from the envelope: each note drops to 0.3 of its peak within about 0.12 s, and
  // the filter sweep fades even faster, with a time constant of 0.08 s.
  bass.filterDecay = 0.08, bass.q = 1.2, bass.attack = 0.002, bass.decay = 0.12, bass.sustain = 0.3, bass.release = 0.03;
  // Notes fall on every even step, and the dots between them leave the gaps that the short release
  // needs to be heard.
  band.Line(song.stems[kBass], "R.r.o.r.R.r.o.r.", -1, [bass](double hz, double held, double v) { return Synth(bass, hz, held, v); });

  SynthPatch stab;
  // Five voices spread evenly over the detune range, at -18, -9, 0, 9 and 18 cents. Synth divides
  // their sum by the square root of five, so the width costs little extra level.
  stab.saw = 1, stab.unison = 5, stab.detuneCents = 18, stab.cutoff = 1500, stab.keyTrack = 0.5, stab.filterEnv = 2000;
  stab.filterDecay = 0.2, stab.attack = 0.005, stab.decay = 0.3, stab.sustain = 0.6, stab.release = 0.2;
  band.Stabs(song.stems[kChords], "X--.x-..X--.x-..", 66, [stab](double hz, double held, double v) { return Synth(stab, hz, held, v); });

  SynthPatch lead;
  lead.saw = 0.7, lead.square = 0.3, lead.cutoff = 1800, lead.keyTrack = 1, lead.filterEnv = 2000, lead.filterDecay = 0.3;
  lead.attack = 0.01, lead.decay = 0.3, lead.sustain = 0.8, lead.release = 0.2, lead.vibrato = 0.3, lead.vibratoDelay = 0.2;
  // The notes join end to end from 0 to 32; a changed length has to be made up in the next start.
  band.Melody(song.stems[kLead],
              {{0, 3, 4}, {3, 3, 2}, {6, 2, 4}, {8, 6, 5}, {14, 2, 4}, {16, 3, 2}, {19, 3, 4}, {22, 2, 7},
               {24, 6, 6}, {30, 2, 4}},
              1, [lead](double hz, double held, double v) { return Synth(lead, hz, held, v); });
  song.stems[kLead].Echo(band.groove().Frame(3), 0.35, 4);

  SynthPatch blip;
  // With saw at zero, Synth skips the saw oscillators, leaving a pure square.
  blip.saw = 0, blip.square = 1, blip.cutoff = 2500, blip.filterEnv = 3000, blip.filterDecay = 0.06;
  blip.attack = 0.001, blip.decay = 0.1, blip.sustain = 0.2, blip.release = 0.05;
  // All sixteen steps sound, so the four-note figure 1235 runs four times without a rest.
  band.Arpeggio(song.stems[kArp], "1235123512351235", 66, [blip](double hz, double held, double v) { return Synth(blip, hz, held, v); });
  song.stems[kArp].Echo(band.groove().Frame(3), 0.3, 3);

  Loop& perc = song.stems[kPerc];
  band.Beat(perc, "xoxoxoxoxoxoxoxo", [](double v, int step) { return HiHat(v, MixSeed(5, 5, step), 0.035); });
  // These longer hats land on steps 2, 6, 10 and 14, on top of the short ones above, which play on
  // every step.
  band.Beat(perc, "..x...x...x...x.", [](double v, int step) { return HiHat(v, MixSeed(5, 6, step), 0.15); }, 0.6);

  SynthPatch pad;
  // The slow attack lets each chord swell, and the one-second release overlaps the next chord.
  pad.saw = 1, pad.unison = 5, pad.detuneCents = 20, pad.cutoff = 700, pad.keyTrack = 0.4;
  pad.attack = 0.8, pad.decay = 1, pad.sustain = 0.9, pad.release = 1.0;
  band.Sustain(song.stems[kPad], 61, [pad](double hz, double held, double v) { return Synth(pad, hz, held, v); });

  SynthPatch mellow;
  mellow.saw = 0, mellow.triangle = 0.7, mellow.square = 0.3, mellow.cutoff = 1200, mellow.attack = 0.05;
  mellow.sustain = 0.8, mellow.release = 0.3, mellow.vibrato = 0.15;
  // One note per chord, changing exactly where the chords change.
  band.Melody(song.stems[kCounter], {{0, 8, 2}, {8, 8, 0}, {16, 8, -3}, {24, 8, -1}}, 1,
              [mellow](double hz, double held, double v) { return Synth(mellow, hz, held, v); });

  // These levels fix how loud the stems are against each other; the overall level is set later by
  // MakeSoundSet.
  Balance(song, {0.19, 0.15, 0.07, 0.08, 0.05, 0.045, 0.06, 0.05});
  return song;
}

}  // namespace synth
