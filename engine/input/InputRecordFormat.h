#pragma once
// The text form of an input recording: JSON lines, one per event, in the order the events were
// handed out, each with the frame whose Poll handed it out and that frame's real time:
//
//   {"frame":0,"time":0.0,"type":"start","seed":1234}
//   {"frame":120,"time":2.0,"type":"down","x":540.0,"y":960.0}
//   {"frame":121,"time":2.016667,"type":"move","x":560.0,"y":950.0}
//   {"frame":122,"time":2.033333,"type":"up","x":560.0,"y":950.0}
//   {"frame":300,"time":5.0,"type":"key","key":"Escape"}
//   {"frame":600,"time":10.0,"type":"end"}
//
// Types: start, the opening line with the seed of the run's random draws (a replay without
// --seed takes it, so a player's recording of an unseeded run still replays); down, move, up
// (with x and y in screen pixels); key (with the key's name, Key.h); and end, the closing line a
// recorder writes when the run ends cleanly: the run lasted until that frame. A recording cut short by a crash has no end line. Frames never go backwards; time is
// for people reading the file (replays go by frame) and may be left out. Members other than
// these are ignored.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputEvent.h"

namespace engine {

// The last frame a recording may name: frames are counted in a signed 64-bit number.
inline constexpr std::uint64_t kMaxRecordedFrame = std::numeric_limits<std::int64_t>::max();

struct InputRecordLine {
  std::uint64_t frame = 0;
  double time = 0;
  bool end = false;        // the closing line; `event` means nothing then
  InputEvent event;
  bool start = false;      // the opening line; `seed` holds its seed, `event` means nothing
  std::uint64_t seed = 0;
};

// One line of text, without the line break. Coordinates are written in the shortest form that
// reads back as the same float; time is rounded to the microsecond.
std::string FormatInputLine(const InputRecordLine& line);
// Reads one line. On failure returns nullopt and sets `reason` ("missing \"x\"", ...).
std::optional<InputRecordLine> ParseInputLine(std::string_view text, std::string* reason);

}  // namespace engine
