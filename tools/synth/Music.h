#pragma once
// Pitch helpers: scales as semitone steps from the tonic, chords stacked in thirds of the
// scale, and voicings kept close to one register so chord changes move smoothly.
#include <array>
#include <vector>

namespace synth {

struct Scale {
  std::array<int, 7> semitones;
};

inline constexpr Scale kMajor{{0, 2, 4, 5, 7, 9, 11}};
inline constexpr Scale kNaturalMinor{{0, 2, 3, 5, 7, 8, 10}};
inline constexpr Scale kDorian{{0, 2, 3, 5, 7, 9, 10}};
inline constexpr Scale kHarmonicMinor{{0, 2, 3, 5, 7, 8, 11}};
inline constexpr Scale kMixolydian{{0, 2, 4, 5, 7, 9, 10}};

// A chord on scale degree `degree` (0 = tonic) sounding from `step` for `steps` 16ths.
struct ChordSpan {
  double step;
  double steps;
  int degree;
  int tones = 3;  // 3 a triad, 4 adds the seventh
};

double MidiHz(double midi);
// The MIDI note of a scale degree; degrees below 0 or above 6 reach other octaves.
int DegreeMidi(const Scale& scale, int tonicMidi, int degree);
// The chord's notes from its root upward.
std::vector<int> ChordMidi(const Scale& scale, int tonicMidi, const ChordSpan& chord);
// Each note moved by octaves into [center - 6, center + 6), lowest first.
std::vector<int> VoiceNear(std::vector<int> notes, int center);

}  // namespace synth
