#include "engine/app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace engine {
namespace {

template <class Number>
bool ParseNumber(const std::string& text, Number* out) {
  const char* end = text.data() + text.size();
  auto [stop, status] = std::from_chars(text.data(), end, *out);
  return status == std::errc() && stop == end;
}

// Both name one file, existing or not ("a/../rec.jsonl" and "rec.jsonl" do). Made absolute
// first: a relative name with no existing folder in it stays relative otherwise.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ignored;
  const auto full = [&ignored](const std::filesystem::path& file) {
    return std::filesystem::weakly_canonical(std::filesystem::absolute(file, ignored), ignored);
  };
  return full(a) == full(b);
}

}  // namespace

std::string CommandLine::HelpText() {
  return "usage: socketjam [flags]\n"
         "  --help             every flag, one line each\n"
         "  --headless         no window, no audio device (the only front-end for now)\n"
         "  --frames N         run N frames, then quit cleanly (saving as on a normal quit)\n"
         "  --data-dir DIR     where saved data lives (default $XDG_DATA_HOME/socketjam,\n"
         "                     else ~/.local/share/socketjam)\n"
         "  --assets DIR       asset root (default: the assets folder beside the binary)\n"
         "  --seed N           seeds every random draw (default: a fresh seed, logged)\n"
         "  --ads MODE         how the local ad service answers: ready, ready-close-first (the close\n"
         "                     is told before the reward), none or fail\n"
         "  --record-audio F   mix the audio output into the WAV file F\n"
         "  --record-input F   write every input event to F, one JSON line each\n"
         "  --replay F         play the input recorded in F back; the run lasts as long as the\n"
         "                     recorded one (--frames N: N frames more)\n"
         "  --dump-state F     write the whole game state to F as JSON at quit\n"
         "  --script F         run the input script F (taps, drags, keys, waits, expectations,\n"
         "                     dumps); exit 1 when a line fails (--frames N: N frames more)\n"
         "  --autoplay N       a built-in player taps through the screens and solves N boards,\n"
         "                     printing one JSON line per finished board and a summary\n"
         "  --mode MODE        what --autoplay plays: campaign (default), limited or timetrial\n"
         "  --blunder          with --mode limited: lose the first board on purpose, retry, win\n"
         "  --level N          every board load uses map N\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
  CommandLine line;
  bool modeGiven = false;
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return std::optional<CommandLine>();
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      *out = args[++i];
      return true;
    };
    std::string text;
    if (flag == "--help" || flag == "-h") {
      line.help = true;
    } else if (flag == "--headless") {
      line.headless = true;
    } else if (flag == "--frames") {
      long frames = 0;
      if (!value(&text)) return fail("--frames needs a number of frames");
      if (!ParseNumber(text, &frames) || frames < 0) {
        return fail("--frames: '" + text + "' is not a whole number of frames (0 or more)");
      }
      line.frames = frames;
    } else if (flag == "--data-dir") {
      if (!value(&text) || text.empty()) return fail("--data-dir needs a folder");
      line.dataDir = text;
    } else if (flag == "--assets") {
      if (!value(&text) || text.empty()) return fail("--assets needs a folder");
      line.assetRoot = text;
    } else if (flag == "--seed") {
      std::uint64_t seed = 0;
      if (!value(&text)) return fail("--seed needs a number");
      if (!ParseNumber(text, &seed)) return fail("--seed: '" + text + "' is not a whole number (0 or more)");
      line.seed = seed;
    } else if (flag == "--ads") {
      if (!value(&text)) return fail("--ads needs a mode: ready, ready-close-first, none or fail");
      if (text != "ready" && text != "ready-close-first" && text != "none" && text != "fail") {
        return fail("--ads: '" + text + "' is not one of ready, ready-close-first, none, fail");
      }
      line.ads = text;
    } else if (flag == "--record-audio") {
      if (!value(&text) || text.empty()) return fail("--record-audio needs a WAV file name");
      line.recordAudio = text;
    } else if (flag == "--record-input") {
      if (!value(&text) || text.empty()) return fail("--record-input needs a file name");
      line.recordInput = text;
    } else if (flag == "--replay") {
      if (!value(&text) || text.empty()) return fail("--replay needs a recorded input file");
      line.replay = text;
    } else if (flag == "--dump-state") {
      if (!value(&text) || text.empty()) return fail("--dump-state needs a file name");
      line.dumpState = text;
    } else if (flag == "--script") {
      if (!value(&text) || text.empty()) return fail("--script needs a script file");
      line.script = text;
    } else if (flag == "--autoplay") {
      long boards = 0;
      if (!value(&text)) return fail("--autoplay needs a number of boards");
      if (!ParseNumber(text, &boards) || boards < 1) {
        return fail("--autoplay: '" + text + "' is not a whole number of boards (1 or more)");
      }
      line.autoplay = boards;
    } else if (flag == "--mode") {
      if (!value(&text)) return fail("--mode needs a mode: campaign, limited or timetrial");
      if (text != "campaign" && text != "limited" && text != "timetrial") {
        return fail("--mode: '" + text + "' is not one of campaign, limited, timetrial");
      }
      line.mode = text;
      modeGiven = true;
    } else if (flag == "--blunder") {
      line.blunder = true;
    } else if (flag == "--level") {
      long map = 0;
      if (!value(&text)) return fail("--level needs a map number");
      if (!ParseNumber(text, &map) || map < 1) {
        return fail("--level: '" + text + "' is not a map number (1 or more)");
      }
      line.level = map;
    } else {
      return fail("unknown flag '" + flag + "' (see --help)");
    }
  }
  // The player's options mean nothing without the player.
  if (modeGiven && !line.autoplay) return fail("--mode is for --autoplay; give --autoplay N too");
  if (line.blunder && !line.autoplay) return fail("--blunder is for --autoplay; give --autoplay N too");
  if (line.blunder && line.mode != "limited") {
    return fail("--blunder needs --mode limited (only the limited-move mode can be lost)");
  }
  // A script drives the input itself; so do the player and a replay.
  if (!line.script.empty() && line.autoplay) {
    return fail("--script and --autoplay both drive the input; give one of them");
  }
  if (!line.script.empty() && !line.replay.empty()) {
    return fail("--script and --replay both drive the input; give one of them");
  }
  // Writing the recording or the dump over the script would lose the script.
  const std::pair<const char*, const std::filesystem::path*> outputs[] = {{"--record-input", &line.recordInput},
                                                                          {"--dump-state", &line.dumpState}};
  for (const auto& [flag, output] : outputs) {
    if (!line.script.empty() && !output->empty() && SameFile(*output, line.script)) {
      return fail(std::string(flag) + " and --script name the same file '" + line.script.string() + "'");
    }
  }
  // Recording over the file being replayed would lose the recording.
  if (!line.recordInput.empty() && !line.replay.empty() && SameFile(line.recordInput, line.replay)) {
    return fail("--record-input and --replay name the same file '" + line.replay.string() + "'");
  }
  return line;
}

std::filesystem::path CommandLine::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "socketjam";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local/share/socketjam";
  }
  return std::filesystem::current_path() / "socketjam-data";
}

}  // namespace engine
