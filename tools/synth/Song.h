#pragma once
// One song: eight stems of one key, tempo and chord loop, each a seamless loop of the same
// length, so any subset of them is music and all of them together sound complete.
#include <array>
#include <string>
#include <string_view>

#include "tools/synth/Loop.h"

namespace synth {

inline constexpr std::array<std::string_view, 8> kStemNames = {"Drums", "Bass", "Chords", "Lead",
                                                               "Arp",   "Perc", "Pad",    "Counter"};
enum Stem { kDrums, kBass, kChords, kLead, kArp, kPerc, kPad, kCounter };

struct Song {
  std::string style;  // what it sounds like, for the summary
  double bpm = 0;
  std::array<Loop, 8> stems;
};

// Sets each stem to its RMS level in `rms` (drums, bass, chords, lead, arp, perc, pad,
// counter): the mix of every part. The whole song is scaled to its headroom afterwards.
void Balance(Song& song, const std::array<double, 8>& rms);

// The six songs, Song1 to Song6 in order.
std::array<Song, 6> ComposeSongs();

Song ComposePop();
Song ComposeFunk();
Song ComposeLofi();
Song ComposeLatin();
Song ComposeSynthwave();
Song ComposeMarch();

}  // namespace synth
