/*
 * Turns scale degrees into MIDI notes, and notes into chords, voicings and frequencies.
 */
#include "tools/synth/Music.h"

#include <algorithm>
#include <cmath>

namespace synth {

double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Rounds the octave down for negative degrees: -1 gives octave -1 and index 6, the seventh just
// below the tonic.
int DegreeMidi(const Scale& scale, int tonicMidi, int degree) {
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int index = degree - octave * 7;
  return tonicMidi + 12 * octave + scale.semitones[static_cast<std::size_t>(index)];
}

std::vector<int> ChordMidi(const Scale& scale, int tonicMidi, const ChordSpan& chord) {
  std::vector<int> notes;
  // Skipping every other degree stacks thirds: degree 3 with four tones takes 3, 5, 7 and 9.
  for (int i = 0; i < chord.tones; ++i) notes.push_back(DegreeMidi(scale, tonicMidi, chord.degree + 2 * i));
  return notes;
}

std::vector<int> VoiceNear(std::vector<int> notes, int center) {
  for (int& note : notes) {
    while (note < center - 6) note += 12;
    while (note >= center + 6) note -= 12;
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

}  // namespace synth
