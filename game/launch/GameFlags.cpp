/*
 * Adds the game's flags to the engine's command line and turns a parsed line into a GameFlags
 * value. Declare has to run before the line is parsed, Read afterwards. Read first copies the
 * values, then refuses combinations that contradict each other, stopping at the first one with a
 * message for the user.
 */
#include "game/launch/GameFlags.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/app/CommandLine.h"
#include "engine/app/EngineFlags.h"

namespace {

std::optional<long> WholeNumber(const engine::CommandLine& line, const char* flag) {
  const std::optional<std::uint64_t> value = line.number(flag);
  if (!value) return std::nullopt;
  // A number too large for long is cut to its maximum instead of wrapping to a negative one: where
  // long has 32 bits, 5000000000 becomes 2147483647.
  return static_cast<long>(std::min<std::uint64_t>(*value, std::numeric_limits<long>::max()));
}

}  // namespace

void GameFlags::Declare(engine::CommandLine& line) {
  using engine::Flag;
  line.Declare(Flag::Text("--script", "F",
                          "run the input script F (taps, drags, keys, waits, expectations,\n"
                          "dumps, screenshots); exit 1 when a line fails (--frames N: N frames more)",
                          "a script file"));
  line.Declare(Flag::Number("--autoplay", "N",
                            "a built-in player taps through the screens and solves N boards,\n"
                            "printing one JSON line per finished board and a summary",
                            "a number of boards", "a whole number of boards", 1));
  line.Declare(Flag::Choice("--mode", "MODE", "what --autoplay plays: campaign (default), limited or timetrial",
                            "a mode", {"campaign", "limited", "timetrial"}));
  line.Declare(Flag::Switch("--blunder", "with --mode limited: lose the first board on purpose, retry, win"));
  line.Declare(Flag::Number("--level", "N", "every board load uses map N", "a map number", "a map number", 1));
  // Taken before this parser runs (game/main.cpp): it runs the game many times over.
  line.Declare(Flag::Text("--gallery", "DIR",
                          "draw every screen and state offscreen into DIR as PNGs with an index\n"
                          "(with --assets DIR at most; see docs/gallery)",
                          "a folder"));
}

std::optional<GameFlags> GameFlags::Read(const engine::CommandLine& line, std::string* error) {
  // Each refusal returns through here: it leaves the message if the caller wants one and gives
  // back an empty optional.
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return std::optional<GameFlags>();
  };
  GameFlags flags;
  flags.script = line.path("--script");
  flags.autoplay = WholeNumber(line, "--autoplay");
  // Without the flag the default "campaign" stays. The check further down asks for the flag and
  // not the value, so even an explicit --mode campaign needs --autoplay.
  if (line.has("--mode")) flags.mode = line.text("--mode");
  flags.blunder = line.has("--blunder");
  flags.level = WholeNumber(line, "--level");

  if (line.has("--gallery")) return fail("--gallery makes runs of its own; give it with --assets DIR at most");
  // The player's options mean nothing without the player.
  if (line.has("--mode") && !flags.autoplay) return fail("--mode is for --autoplay; give --autoplay N too");
  // Comes before the mode check so that --blunder alone is told about --autoplay first; --autoplay
  // 1 --blunder passes here and fails below, as its mode is "campaign".
  if (flags.blunder && !flags.autoplay) return fail("--blunder is for --autoplay; give --autoplay N too");
  if (flags.blunder && flags.mode != "limited") {
    return fail("--blunder needs --mode limited (only the limited-move mode can be lost)");
  }
  // A script drives the input itself; so does the player.
  if (!flags.script.empty() && flags.autoplay) {
    return fail("--script and --autoplay both drive the input; give one of them");
  }
  // Writing a recording, a dump or a picture over the script would lose the script.
  for (const char* output : {"--record-input", "--dump-state", "--record-audio", "--screenshot"}) {
    // An output flag that was not given yields an empty path and is skipped. SameFile compares the
    // files, as two different spellings can name one file.
    const std::filesystem::path file = line.path(output);
    if (!flags.script.empty() && !file.empty() && engine::SameFile(file, flags.script)) {
      return fail(std::string(output) + " and --script name the same file '" + flags.script.string() + "'");
    }
  }
  return flags;
}
