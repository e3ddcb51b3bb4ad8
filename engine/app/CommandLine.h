#pragma once
// A program's command line: flags declared with a name, the kind of value they take and a line
// of help, then parsed into their values. The engine declares its own flags (EngineFlags.h) and
// a game adds its own to the same line. Parsing never exits: it returns false with one error
// naming the flag and what is wrong with it, and the caller prints it.
//
//   CommandLine line;
//   line.Declare(Flag::Number("--frames", "N", "run N frames, then quit", "a number of frames",
//                             "a whole number of frames"));
//   if (!line.Parse(args, &error)) ...            // "--frames: 'ten' is not a whole number of frames (0 or more)"
//   std::optional<std::uint64_t> frames = line.number("--frames");
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FlagKind {
  Switch,  // no value: given or not
  Text,    // any text that is not empty and does not start with "--" (files, folders)
  Number,  // a whole number, at least `least`
  Choice,  // one of `choices`
};

struct Flag {
  std::string name;              // "--frames"
  FlagKind kind = FlagKind::Switch;
  std::string valueName;         // what the help calls the value: "N", "F", "DIR", "MODE"
  std::string help;              // what it does; "\n" starts a continuation line
  std::string needs;             // what is missing when no value follows: "a number of frames"
  std::string is;                // Number: what a good value is: "a whole number of frames"
  std::uint64_t least = 0;       // Number: the smallest value taken
  std::vector<std::string> choices;  // Choice: the values taken, in the order the help lists them

  static Flag Switch(std::string name, std::string help);
  static Flag Text(std::string name, std::string valueName, std::string help, std::string needs);
  static Flag Number(std::string name, std::string valueName, std::string help, std::string needs, std::string is,
                     std::uint64_t least = 0);
  static Flag Choice(std::string name, std::string valueName, std::string help, std::string needs,
                     std::vector<std::string> choices);
};

class CommandLine {
 public:
  // Adds a flag; the help lists flags in the order they were declared. A second flag of the
  // same name replaces the first.
  void Declare(Flag flag);
  // Starts a titled group of flags in the help (a game's own flags after the engine's).
  void Section(std::string title);

  // Reads `args` (without argv[0]). A flag given twice keeps its last value. False, with
  // `error` set, at the first flag that is unknown or has a bad value.
  bool Parse(const std::vector<std::string>& args, std::string* error);

  // Every flag, one line each (continuation lines indented under the first).
  std::string HelpText(std::string_view usage) const;

  bool has(std::string_view name) const;
  // The value given, or empty / none when the flag was not given.
  std::string text(std::string_view name) const;
  std::filesystem::path path(std::string_view name) const { return text(name); }
  std::optional<std::uint64_t> number(std::string_view name) const;

 private:
  const Flag* Find(std::string_view name) const;

  struct HelpEntry {
    std::string section;  // non-empty: a section title; else the flag of this name
    std::string flag;
  };
  std::vector<Flag> flags_;
  std::vector<HelpEntry> help_;
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
