/*
 * Turns the argument list into a CommandLine, reporting trouble through its `error` text instead
 * of throwing.
 */
#include "tools/synth/CommandLine.h"

namespace synth {

std::string Usage() {
  return "usage: synth --out DIR\n"
         "  writes the game's sound effects to DIR/Audio/SFX/*.wav and its beats to\n"
         "  DIR/Audio/Beats/SongN/*.wav (48 kHz, 16-bit, mono)\n"
         "  --help   this text\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // Returns a copy of `line`, so fields set before the failure are still filled in; callers need
  // to look at `error` first.
  const auto fail = [&line](std::string why) {
    line.error = std::move(why);
    return line;
  };
  bool haveOut = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--help" || arg == "-h") {
      line.help = true;
      continue;
    }
    if (arg == "--out") {
      if (i + 1 >= args.size()) return fail("--out needs a folder");
      // Steps past the folder so the loop does not read it as an argument.
      value = args[++i];
    } else if (arg.rfind("--out=", 0) == 0) {
      // 6 is the length of "--out=".
      value = arg.substr(6);
    } else {
      return fail("unknown argument '" + arg + "'");
    }
    if (value.empty()) return fail("--out needs a folder, not an empty name");
    if (haveOut) return fail("--out given twice");
    haveOut = true;
    line.out = value;
  }
  // Help alone needs no folder, though a bad argument beside it still fails.
  if (!line.help && !haveOut) return fail("--out DIR is required");
  return line;
}

}  // namespace synth
