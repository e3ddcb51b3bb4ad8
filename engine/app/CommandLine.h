#pragma once
// The program's command line. Parsing never exits: it returns the options or one error
// naming the flag and what is wrong with it, and the caller prints it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct CommandLine {
  bool help = false;
  bool headless = false;
  std::optional<long> frames;              // run this many frames, then quit cleanly
  std::filesystem::path dataDir;           // empty: the default data folder
  std::filesystem::path assetRoot;         // empty: the folder beside the binary
  std::optional<std::uint64_t> seed;
  std::string ads = "ready";               // how the local ad service answers: ready|none|fail
  std::filesystem::path recordAudio;       // mix the audio output into this WAV file
  std::filesystem::path recordInput;       // write every input event to this file (JSON lines)
  std::filesystem::path replay;            // play the input recorded in this file back
  std::filesystem::path dumpState;         // write the whole game state here at quit (JSON)
  std::filesystem::path script;            // run this input script (taps, waits, expectations)
  // The built-in player: it solves this many boards in `mode` (campaign|limited|timetrial);
  // with `blunder` (limited only) it first loses a board on purpose and wins it on retry.
  std::optional<long> autoplay;
  std::string mode = "campaign";
  bool blunder = false;
  std::optional<long> level;               // every board load uses this map number

  // Parses argv (without argv[0]). On failure returns nullopt and sets `error`.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
  static std::string HelpText();
  // $XDG_DATA_HOME/socketjam, else ~/.local/share/socketjam, else ./socketjam-data.
  static std::filesystem::path DefaultDataDir();
};

}  // namespace engine
