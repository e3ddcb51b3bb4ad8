#pragma once
// Plays one song's parts onto its stems. Rhythms are written one character per 16th step;
// a pattern shorter than the loop repeats, '-' holds the note before it (across the seam too)
// and '.' rests. Pitches follow the song's scale and its chord of the moment, so every part
// agrees with every other whichever of them are heard.
#include <functional>
#include <string_view>
#include <vector>

#include "tools/synth/Groove.h"
#include "tools/synth/Loop.h"
#include "tools/synth/Music.h"

namespace synth {

// A pitched instrument: (hz, held seconds, velocity) to sound.
using Voice = std::function<Sound(double hz, double held, double velocity)>;
// An unpitched hit: (velocity, step) to sound; the step lets noise differ hit by hit.
using Hit = std::function<Sound(double velocity, int step)>;

struct MelodyNote {
  double step;
  double steps;
  int degree;  // scale degree from the tonic
  double velocity = 0.8;
};

class Band {
 public:
  Band(Groove groove, Scale scale, int tonicMidi, std::vector<ChordSpan> chords);

  const Groove& groove() const { return groove_; }
  Loop NewLoop() const { return Loop(groove_.frames()); }

  // 'X' accent, 'x' hit, 'o' ghost.
  void Beat(Loop& loop, std::string_view pattern, const Hit& hit, double gain = 1) const;
  // Lines on the current chord: r root, t third, f fifth, s seventh, o octave, l fifth below,
  // n ninth; upper case accents. `octave` counts from the tonic's octave.
  void Line(Loop& loop, std::string_view pattern, int octave, const Voice& voice, double gain = 1) const;
  // The whole chord voiced near `center` (MIDI): 'x' strikes, 'X' accents.
  void Stabs(Loop& loop, std::string_view pattern, int center, const Voice& voice, double gain = 1) const;
  // Chord tones counted up from `bottom` (MIDI): '1'..'9' sound the n-th.
  void Arpeggio(Loop& loop, std::string_view pattern, int bottom, const Voice& voice, double gain = 1) const;
  // Every chord held for its whole span, voiced near `center`.
  void Sustain(Loop& loop, int center, const Voice& voice, double gain = 1) const;
  void Melody(Loop& loop, const std::vector<MelodyNote>& notes, int octave, const Voice& voice,
              double gain = 1) const;

  const ChordSpan& ChordAt(double step) const;

 private:
  struct Event {
    int step;
    int steps;
    char symbol;
  };
  // The pattern's notes over the whole loop; throws naming the pattern when it holds a
  // symbol outside `symbols`.
  std::vector<Event> Parse(std::string_view pattern, std::string_view symbols) const;
  void Play(Loop& loop, int step, int steps, double midi, double velocity, const Voice& voice, double gain) const;

  Groove groove_;
  Scale scale_;
  int tonic_;
  std::vector<ChordSpan> chords_;
};

}  // namespace synth
