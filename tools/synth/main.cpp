// synth: writes the game's sound effects and beats. Exit 0 done, 1 a file could not be
// written, 2 bad arguments.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/synth/CommandLine.h"
#include "tools/synth/SoundSet.h"

// Parses the arguments, builds the whole sound set in memory, and only then writes it and prints a
// summary. A parse error is tested before the help flag, so it wins with exit 2 when both are set.
// Usage goes to stderr for an error, to stdout for help.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const synth::CommandLine line = synth::ParseCommandLine(args);
  if (!line.error.empty()) {
    std::fprintf(stderr, "synth: %s\n%s", line.error.c_str(), synth::Usage().c_str());
    return 2;
  }
  if (line.help) {
    std::fputs(synth::Usage().c_str(), stdout);
    return 0;
  }
  // Exceptions from building, writing or summarising the set also end as exit 1.
  try {
    const synth::SoundSet set = synth::MakeSoundSet();
    std::string error;
    if (!synth::WriteSoundSet(set, line.out, error)) {
      std::fprintf(stderr, "synth: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", synth::Summary(set, line.out).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "synth: %s\n", e.what());
    return 1;
  }
  return 0;
}
