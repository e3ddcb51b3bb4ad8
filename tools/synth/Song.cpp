/*
 * Collects the six songs and sets the levels of their stems.
 */
#include "tools/synth/Song.h"

namespace synth {

void Balance(Song& song, const std::array<double, 8>& rms) {
  for (std::size_t stem = 0; stem < song.stems.size(); ++stem) {
    const double now = song.stems[stem].Rms();
    // A silent stem is skipped, since its level of zero cannot be a divisor.
    if (now > 0) song.stems[stem].Gain(rms[stem] / now);
  }
}

std::array<Song, 6> ComposeSongs() {
  return {ComposePop(), ComposeFunk(), ComposeLofi(), ComposeLatin(), ComposeSynthwave(), ComposeMarch()};
}

}  // namespace synth
