#include "engine/app/CommandLine.h"

#include <charconv>
#include <cstdlib>

namespace engine {
namespace {

template <class Number>
bool ParseNumber(const std::string& text, Number* out) {
  const char* end = text.data() + text.size();
  auto [stop, status] = std::from_chars(text.data(), end, *out);
  return status == std::errc() && stop == end;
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
         "  --seed N           seeds every random draw\n"
         "  --ads MODE         how the local ad service answers: ready, none or fail\n"
         "  --record-audio F   mix the audio output into the WAV file F\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string* error) {
  CommandLine line;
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
      if (!value(&text)) return fail("--ads needs a mode: ready, none or fail");
      if (text != "ready" && text != "none" && text != "fail") {
        return fail("--ads: '" + text + "' is not one of ready, none, fail");
      }
      line.ads = text;
    } else if (flag == "--record-audio") {
      if (!value(&text) || text.empty()) return fail("--record-audio needs a WAV file name");
      line.recordAudio = text;
    } else {
      return fail("unknown flag '" + flag + "' (see --help)");
    }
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
