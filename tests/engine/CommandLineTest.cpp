/*
 * Checks how command line arguments become typed engine settings, what a refused line says, how a
 * program adds its own flags, and where the default data folder lies. Flags are first declared on
 * a CommandLine, which parses the arguments against them, and EngineFlags::Read then turns the
 * parsed values into a struct. Either step may refuse the line and leave its message in the error
 * string.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/EngineFlags.h"

namespace {

using engine::CommandLine;
using engine::EngineFlags;
using engine::Flag;

CommandLine EngineLine() {
  CommandLine line;
  EngineFlags::Declare(line, "socketjam");
  return line;
}

// Parses `args` as the engine's flags; the error when the line or the flags are refused.
std::optional<EngineFlags> Read(const std::vector<std::string>& args, std::string* error) {
  // Each call starts from a freshly declared line, so no value from one set of arguments reaches
  // the next.
  CommandLine line = EngineLine();
  if (!line.Parse(args, error)) return std::nullopt;
  return EngineFlags::Read(line, error);
}

TEST(CommandLine, ReadsEveryEngineFlag) {
  std::string error;
  auto flags = Read({"--headless", "--frames", "120", "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--seed",
                     "18446744073709551615", "--ads", "fail", "--record-audio", "/tmp/out.wav", "--record-input",
                     "/tmp/in.jsonl", "--replay", "/tmp/old.jsonl", "--dump-state", "/tmp/s.json", "--window-size",
                     "540x1260"},
                    &error);
  ASSERT_TRUE(flags) << error;
  EXPECT_TRUE(flags->headless);
  EXPECT_EQ(flags->frames, 120);
  EXPECT_EQ(flags->dataDir, "/tmp/d");
  EXPECT_EQ(flags->assetRoot, "/tmp/a");
  // This is 2^64 - 1, the largest seed that 64 bits hold. The refusal cases below use the next
  // number up, which must be reported and not wrap round to 0.
  EXPECT_EQ(flags->seed, 18446744073709551615u);
  EXPECT_EQ(flags->ads, "fail");
  EXPECT_EQ(flags->recordAudio, "/tmp/out.wav");
  EXPECT_EQ(flags->recordInput, "/tmp/in.jsonl");
  EXPECT_EQ(flags->replay, "/tmp/old.jsonl");
  EXPECT_EQ(flags->dumpState, "/tmp/s.json");
  EXPECT_EQ(flags->windowSize, (engine::WindowSize{540, 1260}));
  EXPECT_FALSE(flags->help);

  // The flags left out here show the defaults: ads is "ready", while frames and windowSize stay
  // empty, so a caller can tell "not given" from any given number.
  auto windowed = Read({"--screenshot", "shot.png", "-h"}, &error);
  ASSERT_TRUE(windowed) << error;
  EXPECT_FALSE(windowed->headless);
  EXPECT_EQ(windowed->screenshot, "shot.png");
  EXPECT_TRUE(windowed->help);
  EXPECT_EQ(windowed->ads, "ready");
  EXPECT_FALSE(windowed->frames);
  EXPECT_FALSE(windowed->windowSize);

  auto closeFirst = Read({"--headless", "--ads", "ready-close-first"}, &error);
  ASSERT_TRUE(closeFirst) << error;
  EXPECT_EQ(closeFirst->ads, "ready-close-first");
}

TEST(CommandLine, BadFlagsNameTheFlagAndTheProblem) {
  struct Case {
    std::vector<std::string> args;
    // Only a part of the message, looked for anywhere in the error, so a case can pin the words
    // that matter to it.
    std::string expected;
  };
  // A following flag is not swallowed as a value, so "--seed --headless" lacks its number, while
  // "-3" is taken as a value and refused as one. Two names for one file are caught even when
  // spelled differently: "./x/../a.jsonl" is "a.jsonl" once the path is tidied. Sizes must match
  // in full, so spaces, a capital X or a third number are refused.
  const std::vector<Case> cases = {
      {{"--frames"}, "--frames needs a number of frames"},
      {{"--frames", "ten"}, "--frames: 'ten' is not a whole number of frames (0 or more)"},
      {{"--frames", "-3"}, "--frames: '-3'"},
      {{"--frames", "12x"}, "'12x'"},
      {{"--seed", "--headless"}, "--seed needs a number"},
      {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is not a whole number"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--volume", "3"}, "unknown flag '--volume' (see --help)"},
      {{"--ads"}, "--ads needs a mode: ready, ready-close-first, none or fail"},
      {{"--ads", "maybe"}, "--ads: 'maybe' is not one of ready, ready-close-first, none, fail"},
      {{"--record-audio"}, "--record-audio needs a WAV file name"},
      {{"--screenshot"}, "--screenshot needs a PNG file name"},
      {{"--record-input"}, "--record-input needs a file name"},
      {{"--replay", "--headless"}, "--replay needs a recorded input file"},
      {{"--dump-state"}, "--dump-state needs a file name"},
      {{"--record-input", "a.jsonl", "--replay", "./x/../a.jsonl"},
       "--record-input and --replay name the same file './x/../a.jsonl'"},
      {{"--headless", "--screenshot", "s.png"}, "--screenshot: the headless game draws nothing"},
      {{"--dump-state", "s.png", "--screenshot", "s.png"}, "--dump-state and --screenshot name the same file"},
      {{"--window-size"}, "--window-size needs a size like 540x960"},
      {{"--window-size", "540"}, "--window-size: '540' is not a size like 540x960"},
      {{"--window-size", "540x"}, "'540x' is not a size"},
      {{"--window-size", "x960"}, "'x960' is not a size"},
      {{"--window-size", "0x960"}, "'0x960' is not a size"},
      {{"--window-size", "540x-960"}, "'540x-960' is not a size"},
      {{"--window-size", "540X960"}, "'540X960' is not a size"},
      {{"--window-size", "16385x960"}, "'16385x960' is not a size"},
      {{"--window-size", "540x960x2"}, "'540x960x2' is not a size"},
      {{"--window-size", " 540x960"}, "' 540x960' is not a size"},
  };
  for (const Case& c : cases) {
    // New for each case, so a message left by an earlier case cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(Read(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
}

TEST(CommandLine, AProgramsOwnFlagsJoinTheEnginesInTheParseAndTheHelp) {
  CommandLine line = EngineLine();
  // The flags declared from here on are listed under this heading in the help, after the engine's
  // own.
  line.Section("game flags:");
  // The last argument is the smallest value accepted, which is why level 0 is refused below with
  // "(1 or more)".
  line.Declare(Flag::Number("--level", "N", "every board load uses map N", "a map number", "a map number", 1));
  line.Declare(Flag::Choice("--mode", "MODE", "what to play", "a mode", {"campaign", "limited"}));
  line.Declare(Flag::Switch("--blunder", "lose on purpose\nthen win"));

  std::string error;
  ASSERT_TRUE(line.Parse({"--level", "3", "--headless", "--mode", "limited", "--blunder", "--level", "4"}, &error))
      << error;
  EXPECT_EQ(line.number("--level"), 4u) << "a flag given twice keeps its last value";
  EXPECT_EQ(line.text("--mode"), "limited");
  EXPECT_TRUE(line.has("--blunder"));
  EXPECT_TRUE(line.has("--headless"));
  EXPECT_FALSE(line.has("--frames"));
  EXPECT_FALSE(line.number("--frames"));

  // The same line is parsed again on purpose: a new parse must drop the values of the earlier,
  // accepted one, which the check on --blunder below relies on.
  EXPECT_FALSE(line.Parse({"--level", "0"}, &error));
  EXPECT_EQ(error, "--level: '0' is not a map number (1 or more)");
  EXPECT_FALSE(line.Parse({"--mode", "arcade"}, &error));
  EXPECT_EQ(error, "--mode: 'arcade' is not one of campaign, limited");
  EXPECT_FALSE(line.has("--blunder")) << "a refused line keeps no values";

  // Every flag is in the help, each under its section, continuation lines under the first.
  const std::string help = line.HelpText("prog [flags]");
  // Searching backwards from position 0 can match only at the very start, so this says the help
  // begins with the usage line.
  EXPECT_EQ(help.rfind("usage: prog [flags]\n", 0), 0u);
  // Each name must be found further on than the one before it, which checks the order of the flags
  // and that the heading stands between the engine's flags and the game's.
  std::size_t last = 0;
  for (const char* flag : {"--help", "--headless", "--frames N", "--screenshot F", "game flags:", "--level N",
                           "--mode MODE", "--blunder"}) {
    const std::size_t at = help.find(flag);
    ASSERT_NE(at, std::string::npos) << flag;
    EXPECT_GT(at, last) << flag << " is out of order";
    last = at;
  }
  const std::size_t lose = help.find("lose on purpose\n");
  const std::size_t then = help.find("then win\n");
  ASSERT_NE(then, std::string::npos);
  // The distance from the last line break before the text, less one, is its column counted from 0.
  // With a break at 100 and the text at 120 the column is 19.
  const std::size_t loseColumn = lose - help.rfind('\n', lose) - 1;
  const std::size_t thenColumn = then - help.rfind('\n', then) - 1;
  EXPECT_EQ(loseColumn, thenColumn);
}

TEST(CommandLine, DefaultDataDirFollowsXdgAndTakesTheProgramsName) {
  const char* home = std::getenv("HOME");
  // Copied before the environment is changed, because the pointer from getenv may no longer hold
  // after a setenv. HOME is shared by the whole process, so it is put back for the tests that
  // follow.
  const std::string savedHome = home ? home : "";
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-home", 1);
  EXPECT_EQ(EngineFlags::DefaultDataDir("socketjam"), "/tmp/xdg-home/socketjam");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/tmp/some-home", 1);
  // Without XDG_DATA_HOME the folder falls under .local/share in HOME.
  EXPECT_EQ(EngineFlags::DefaultDataDir("othergame"), "/tmp/some-home/.local/share/othergame");
  ::setenv("HOME", savedHome.c_str(), 1);

  CommandLine line;
  EngineFlags::Declare(line, "othergame");
  // The help shows the variable by name, not its value, so its text does not depend on the
  // machine.
  EXPECT_NE(line.HelpText("othergame").find("$XDG_DATA_HOME/othergame"), std::string::npos);
}

}  // namespace
