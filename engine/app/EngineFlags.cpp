/*
 * Declares the engine's flags on a command line, then reads the parsed values back into one
 * struct. Declare has to run before the line is parsed, and Read after it. The line itself checks
 * one flag at a time; Read adds what it cannot check, the shape of a window size and flags that
 * clash with each other, and stops at the first problem. A path left empty means its flag was not
 * given, which the checks between files rely on.
 */
#include "engine/app/EngineFlags.h"

#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/app/CommandLine.h"

namespace engine {
namespace {

// Larger than any screen, and small enough that width x height x 4 bytes stays far from overflow.
constexpr int kLargestWindowSide = 16384;

// A whole number from 1 to kLargestWindowSide, digits only; 0 when it is not.
int ParseSide(const std::string& text) {
  // Five digits reach 99999 at most, so `value` cannot overflow an int. Leading zeros count
  // towards the five: "00540" is 540, "000540" is refused.
  if (text.empty() || text.size() > 5) return 0;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  // A text of zeros also ends as 0, the same answer as a malformed one, so the caller needs one
  // test for both.
  return value <= kLargestWindowSide ? value : 0;
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(const std::string& text) {
  // Splits at the first x. In "540x960x2" the height becomes "960x2", which ParseSide refuses; in
  // "540x" it is empty and refused too.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const int width = ParseSide(text.substr(0, x));
  const int height = ParseSide(text.substr(x + 1));
  if (width == 0 || height == 0) return std::nullopt;
  return WindowSize{width, height};
}

// Read asks for these flags by the same names, so a renamed flag has to change in both places: a
// name the line does not hold reads as not given, without an error.
void EngineFlags::Declare(CommandLine& line, const std::string& dataFolderName) {
  line.Declare(Flag::Switch("--help", "every flag, one line each"));
  line.Declare(Flag::Switch("--headless",
                            "no window, no audio device; frames run as fast as the CPU allows\n"
                            "(without it the game opens a window)"));
  // `least` stays 0, so "--frames 0" is accepted and differs from leaving the flag out.
  line.Declare(Flag::Number("--frames", "N", "run N frames, then quit cleanly (saving as on a normal quit)",
                            "a number of frames", "a whole number of frames"));
  line.Declare(Flag::Text("--data-dir", "DIR",
                          "where saved data lives (default $XDG_DATA_HOME/" + dataFolderName +
                              ",\nelse ~/.local/share/" + dataFolderName + ")",
                          "a folder"));
  line.Declare(Flag::Text("--assets", "DIR", "asset root (default: the assets folder beside the binary)", "a folder"));
  line.Declare(Flag::Number("--seed", "N", "seeds every random draw (default: a fresh seed, logged)", "a number",
                            "a whole number"));
  // With no value after it, the error reads "--ads needs a mode: ready, ready-close-first, none or
  // fail".
  line.Declare(Flag::Choice("--ads", "MODE",
                            "how the local ad service answers: ready, ready-close-first (the close is told "
                            "before the reward), none or fail",
                            "a mode", {"ready", "ready-close-first", "none", "fail"}));
  line.Declare(Flag::Text("--record-audio", "F",
                          "mix the audio output into the WAV file F (in a window nothing plays\n"
                          "through the speakers meanwhile)",
                          "a WAV file name"));
  line.Declare(Flag::Text("--record-input", "F", "write every input event to F, one JSON line each", "a file name"));
  line.Declare(Flag::Text("--replay", "F",
                          "play the input recorded in F back; the run lasts as long as the\n"
                          "recorded one (--frames N: N frames more)",
                          "a recorded input file"));
  line.Declare(Flag::Text("--dump-state", "F", "write the whole game state to F as JSON at quit", "a file name"));
  line.Declare(Flag::Text("--screenshot", "F",
                          "write the last drawn frame to F as a PNG at quit (in a window, or\n"
                          "with SDL_VIDEODRIVER=offscreen on a machine without a display)",
                          "a PNG file name"));
  // Declared as Text, so parsing takes any value that is not empty and does not start with "--";
  // Read checks that it is a size.
  line.Declare(Flag::Text("--window-size", "WxH",
                          "the window's size in pixels, which the game takes as its display\n"
                          "(540x960 is 9:16, 540x1260 9:21, 720x960 3:4; headless too)",
                          "a size like 540x960"));
}

std::optional<EngineFlags> EngineFlags::Read(const CommandLine& line, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return std::optional<EngineFlags>();
  };
  EngineFlags flags;
  flags.help = line.has("--help");
  flags.headless = line.has("--headless");
  if (auto frames = line.number("--frames")) {
    // Compared as unsigned 64-bit numbers before the cast. With a 64-bit long, 9223372036854775808
    // becomes 9223372036854775807 instead of a negative count.
    flags.frames = static_cast<long>(std::min<std::uint64_t>(*frames, std::numeric_limits<long>::max()));
  }
  flags.dataDir = line.path("--data-dir");
  flags.assetRoot = line.path("--assets");
  flags.seed = line.number("--seed");
  // Guarded by has() because text() gives an empty string for an absent flag, which would
  // overwrite the default "ready".
  if (line.has("--ads")) flags.ads = line.text("--ads");
  flags.recordAudio = line.path("--record-audio");
  flags.recordInput = line.path("--record-input");
  flags.replay = line.path("--replay");
  flags.dumpState = line.path("--dump-state");
  flags.screenshot = line.path("--screenshot");
  if (line.has("--window-size")) {
    const std::string size = line.text("--window-size");
    flags.windowSize = ParseWindowSize(size);
    if (!flags.windowSize) {
      return fail("--window-size: '" + size + "' is not a size like 540x960 (width x height in pixels, 1 to " +
                  std::to_string(kLargestWindowSide) + " each)");
    }
  }

  // Recording over the file being replayed would lose the recording.
  if (!flags.recordInput.empty() && !flags.replay.empty() && SameFile(flags.recordInput, flags.replay)) {
    return fail("--record-input and --replay name the same file '" + flags.replay.string() + "'");
  }
  if (!flags.screenshot.empty() && flags.headless) {
    return fail("--screenshot: the headless game draws nothing; leave out --headless "
                "(SDL_VIDEODRIVER=offscreen draws without a display)");
  }
  // LaunchedRun::Finish writes the screenshot last, after the input recording has ended and the
  // state is dumped, so sharing its file would cost the other output. The pointers refer to fields
  // of the local `flags` and are used only before it is returned.
  const std::pair<const char*, const std::filesystem::path*> outputs[] = {{"--record-input", &flags.recordInput},
                                                                          {"--dump-state", &flags.dumpState},
                                                                          {"--record-audio", &flags.recordAudio}};
  for (const auto& [flag, output] : outputs) {
    if (!flags.screenshot.empty() && !output->empty() && SameFile(*output, flags.screenshot)) {
      return fail(std::string(flag) + " and --screenshot name the same file '" + flags.screenshot.string() + "'");
    }
  }
  return flags;
}

std::filesystem::path EngineFlags::DefaultDataDir(const std::string& dataFolderName) {
  // A variable that is set but empty counts as unset; otherwise the folder name alone would be
  // left, a path relative to the working directory. With XDG_DATA_HOME empty, HOME "/home/u" and
  // the name "demo", the result is "/home/u/.local/share/demo".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / dataFolderName;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local/share" / dataFolderName;
  }
  return std::filesystem::current_path() / (dataFolderName + "-data");
}

// Made absolute first: a relative name with no existing folder in it stays relative otherwise.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ignored;
  const auto full = [&ignored](const std::filesystem::path& file) {
    // weakly_canonical resolves links in the part of the path that exists and tidies the rest by
    // its text, so files not yet written can be compared. From the folder /w, "rec.jsonl" and
    // "./rec.jsonl" both become "/w/rec.jsonl" when no links are involved. The error_code
    // overloads report a file system failure in `ignored` rather than by throwing.
    return std::filesystem::weakly_canonical(std::filesystem::absolute(file, ignored), ignored);
  };
  return full(a) == full(b);
}

}  // namespace engine
