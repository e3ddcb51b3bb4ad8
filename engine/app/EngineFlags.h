#pragma once
// The engine's own flags: which front-end runs, how long, where data and assets live, the seed,
// the local ad service's answers and the tools that sit beside any front-end (recordings,
// replays, dumps, screenshots). A game adds its flags to the same command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class CommandLine;

// A window's size in pixels, as --window-size gives it.
struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// "540x960" as a size; nothing unless both sides are whole numbers from 1 to 16384.
std::optional<WindowSize> ParseWindowSize(const std::string& text);

struct EngineFlags {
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
  std::filesystem::path screenshot;        // write the last drawn frame here at quit (PNG)
  // The window's drawable size in pixels, and so the display size the game sees (headless too);
  // none: the front-end's own choice (540 x 960 when the screen fits it).
  std::optional<WindowSize> windowSize;

  // Adds the engine's flags to `line`. `dataFolderName` is the program's folder under the
  // user's data folder, named in the help of --data-dir.
  static void Declare(CommandLine& line, const std::string& dataFolderName);
  // Reads them from a parsed line and checks them against each other; nothing, with `error`
  // set, when two of them cannot go together.
  static std::optional<EngineFlags> Read(const CommandLine& line, std::string* error);

  // $XDG_DATA_HOME/NAME, else ~/.local/share/NAME, else ./NAME-data.
  static std::filesystem::path DefaultDataDir(const std::string& dataFolderName);
};

// Both name one file, existing or not ("a/../rec.jsonl" and "rec.jsonl" do).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace engine
