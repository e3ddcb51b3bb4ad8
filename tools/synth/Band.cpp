/*
 * Turns rhythm strings, chords and melody notes into sounds placed on a caller's Loop. Beat, Line,
 * Stabs and Arpeggio go through Parse, which yields events with a start, a length and a symbol;
 * the pitched ones then ask ChordAt for the harmony at that step. Play renders a note through the
 * given voice, while Sustain walks the chords directly and Melody brings its own timing. The
 * song's settings stay fixed after construction, so parts may be added in any order.
 */
#include "tools/synth/Band.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

namespace synth {
namespace {

double Accent(char symbol) { return std::isupper(static_cast<unsigned char>(symbol)) ? 1.0 : 0.75; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

Band::Band(Groove groove, Scale scale, int tonicMidi, std::vector<ChordSpan> chords)
    : groove_(groove), scale_(scale), tonic_(tonicMidi), chords_(std::move(chords)) {
  // ChordAt falls back on the last chord, so the list must not be empty.
  if (chords_.empty()) throw std::invalid_argument("a song needs at least one chord");
}

std::vector<Band::Event> Band::Parse(std::string_view pattern, std::string_view symbols) const {
  const int steps = groove_.steps();
  // A 32-step loop takes a 16-character pattern twice and rejects one of 12, which would be cut
  // off at the seam.
  if (pattern.empty() || steps % static_cast<int>(pattern.size()) != 0) {
    throw std::invalid_argument("pattern " + Quoted(pattern) + " does not divide the " + std::to_string(steps) +
                                "-step loop");
  }
  std::vector<Event> events;
  for (int step = 0; step < steps; ++step) {
    const char c = pattern[static_cast<std::size_t>(step) % pattern.size()];
    // Holds are skipped here because the note before them counts them. One with no note to extend
    // is silent.
    if (c == '.' || c == '-') continue;
    if (symbols.find(c) == std::string_view::npos) {
      throw std::invalid_argument("pattern " + Quoted(pattern) + ": '" + std::string(1, c) + "' at step " +
                                  std::to_string(step) + " is not one of " + Quoted(symbols) + ", '-' or '.'");
    }
    // Count the holds after the note, wrapping round the seam.
    int length = 1;
    while (length < steps && pattern[static_cast<std::size_t>(step + length) % pattern.size()] == '-') ++length;
    // In a 4-step loop "-.x-" gives one note at step 2 with length 3, as it runs on over the seam
    // into step 0.
    events.push_back({step, length, c});
  }
  return events;
}

const ChordSpan& Band::ChordAt(double step) const {
  // The second fmod handles negative steps: in a 32-step loop, -1 becomes 31 and 33 becomes 1.
  const double at = std::fmod(std::fmod(step, groove_.steps()) + groove_.steps(), groove_.steps());
  for (const ChordSpan& chord : chords_) {
    if (at >= chord.step && at < chord.step + chord.steps) return chord;
  }
  return chords_.back();
}

void Band::Play(Loop& loop, int step, int steps, double midi, double velocity, const Voice& voice,
                double gain) const {
  // The end may lie past the loop for a note held over the seam, such as step 30 with length 4 in
  // 32 steps.
  const double held = groove_.Seconds(step, step + steps);
  loop.Add(groove_.Frame(step), voice(MidiHz(midi), held, velocity), gain);
}

// Only the start and symbol of an event matter here; a hit's length is ignored, so '-' acts as a
// rest.
void Band::Beat(Loop& loop, std::string_view pattern, const Hit& hit, double gain) const {
  for (const Event& e : Parse(pattern, "Xxo")) {
    const double velocity = e.symbol == 'X' ? 1.0 : e.symbol == 'x' ? 0.75 : 0.4;
    loop.Add(groove_.Frame(e.step), hit(velocity, e.step), gain);
  }
}

void Band::Line(Loop& loop, std::string_view pattern, int octave, const Voice& voice, double gain) const {
  const int base = tonic_ + 12 * octave;
  for (const Event& e : Parse(pattern, "rtfsolnRTFSOLN")) {
    const ChordSpan& chord = ChordAt(e.step);
    // The root in the octave around the line's base, so lines do not leap with the chords.
    int root = DegreeMidi(scale_, tonic_, chord.degree);
    while (root < base - 5) root += 12;
    while (root >= base + 7) root -= 12;
    // Semitones from the chord's root, counted along the scale, so a third comes out major or
    // minor as the scale has it. Both ends use the unfolded root, so the octave shift above does
    // not affect it.
    const auto interval = [&](int degrees) {
      return DegreeMidi(scale_, tonic_, chord.degree + degrees) - DegreeMidi(scale_, tonic_, chord.degree);
    };
    int midi = root;
    switch (std::tolower(static_cast<unsigned char>(e.symbol))) {
      case 't': midi += interval(2); break;
      case 'f': midi += interval(4); break;
      case 's': midi += interval(6); break;
      case 'o': midi += 12; break;
      // The fifth dropped an octave: a perfect fifth of 7 becomes 5 below the root.
      case 'l': midi += interval(4) - 12; break;
      case 'n': midi += interval(1) + 12; break;
      default: break;
    }
    Play(loop, e.step, e.steps, midi, Accent(e.symbol), voice, gain);
  }
}

void Band::Stabs(Loop& loop, std::string_view pattern, int center, const Voice& voice, double gain) const {
  for (const Event& e : Parse(pattern, "xX")) {
    const ChordSpan& chord = ChordAt(e.step);
    const std::vector<int> notes = VoiceNear(ChordMidi(scale_, tonic_, chord), center);
    // Dividing by the square root of the note count keeps big chords from sounding much louder
    // than small ones: four notes play at half gain each.
    for (int note : notes) Play(loop, e.step, e.steps, note, Accent(e.symbol), voice, gain / std::sqrt(notes.size()));
  }
}

void Band::Arpeggio(Loop& loop, std::string_view pattern, int bottom, const Voice& voice, double gain) const {
  for (const Event& e : Parse(pattern, "123456789")) {
    std::vector<int> tones = ChordMidi(scale_, tonic_, ChordAt(e.step));
    for (int& tone : tones) {
      while (tone < bottom) tone += 12;
      while (tone >= bottom + 12) tone -= 12;
    }
    // Folding into one octave can change the order, and the digits count upwards from the lowest
    // tone.
    std::sort(tones.begin(), tones.end());
    const int index = e.symbol - '1';
    const int count = static_cast<int>(tones.size());
    // Digits beyond the chord climb by octaves: with three tones, '5' is index 4, the second tone
    // one octave up.
    const int midi = tones[static_cast<std::size_t>(index % count)] + 12 * (index / count);
    Play(loop, e.step, e.steps, midi, 0.8, voice, gain);
  }
}

void Band::Sustain(Loop& loop, int center, const Voice& voice, double gain) const {
  for (const ChordSpan& chord : chords_) {
    const std::vector<int> notes = VoiceNear(ChordMidi(scale_, tonic_, chord), center);
    // Play takes whole steps, so a fraction in the chord's start or length is dropped.
    const int step = static_cast<int>(chord.step);
    for (int note : notes) {
      Play(loop, step, static_cast<int>(chord.steps), note, 0.8, voice, gain / std::sqrt(notes.size()));
    }
  }
}

void Band::Melody(Loop& loop, const std::vector<MelodyNote>& notes, int octave, const Voice& voice,
                  double gain) const {
  for (const MelodyNote& note : notes) {
    // Does not use Play, whose whole steps would lose a melody note's fractional start and length.
    const double held = groove_.Seconds(note.step, note.step + note.steps);
    const int midi = DegreeMidi(scale_, tonic_ + 12 * octave, note.degree);
    loop.Add(groove_.Frame(note.step), voice(MidiHz(midi), held, note.velocity), gain);
  }
}

}  // namespace synth
