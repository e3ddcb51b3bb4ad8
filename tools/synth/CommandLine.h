#pragma once
// synth's command line: `synth --out DIR` (or --out=DIR), `synth --help`.
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

struct CommandLine {
  std::filesystem::path out;
  bool help = false;
  std::string error;  // set when the arguments cannot be used
};

// `args` without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace synth
