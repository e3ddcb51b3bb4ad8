// The game's own flags on the engine's command line: the built-in player's and --level, read,
// refused with the flag named, listed in --help, and every flag of the program in the README.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Launcher.h"
#include "game/launch/GameFlags.h"
#include "game/launch/GameLaunch.h"

namespace {

// Runs both stages a real command line goes through: the parser built from the declared flags,
// then the game's own reading of the result. A refusal at either stage returns nullopt with its
// message in error, so callers need not know which stage refused.
std::optional<GameFlags> Read(const std::vector<std::string>& args, std::string* error) {
  engine::CommandLine line = engine::DeclareFlags(GameLaunchOptions());
  if (!line.Parse(args, error)) return std::nullopt;
  return GameFlags::Read(line, error);
}

TEST(GameFlags, ReadsThePlayersFlags) {
  std::string error;
  // An engine flag is mixed in with the game's to show that one parser takes both.
  auto flags = Read({"--headless", "--autoplay", "5", "--mode", "limited", "--blunder", "--level", "7"}, &error);
  ASSERT_TRUE(flags) << error;
  EXPECT_EQ(flags->autoplay, 5);
  EXPECT_EQ(flags->mode, "limited");
  EXPECT_TRUE(flags->blunder);
  EXPECT_EQ(flags->level, 7);

  // Without --mode the player plays the campaign; --level works without the player too.
  auto plain = Read({"--autoplay", "1"}, &error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->mode, "campaign");
  EXPECT_FALSE(plain->blunder);
  EXPECT_FALSE(plain->level);
  auto levelOnly = Read({"--level", "3", "--frames", "10"}, &error);
  ASSERT_TRUE(levelOnly) << error;
  EXPECT_EQ(levelOnly->level, 3);
  EXPECT_FALSE(levelOnly->autoplay);
}

TEST(GameFlags, BadFlagsNameTheFlagAndTheProblem) {
  struct Case {
    std::vector<std::string> args;
    // A fragment to look for, not the whole message: "--autoplay: '-2'" checks only that the flag
    // and the rejected value are named.
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"--autoplay"}, "--autoplay needs a number of boards"},
      {{"--autoplay", "0"}, "--autoplay: '0' is not a whole number of boards (1 or more)"},
      {{"--autoplay", "-2"}, "--autoplay: '-2'"},
      {{"--autoplay", "3", "--mode", "arcade"}, "--mode: 'arcade' is not one of campaign, limited, timetrial"},
      {{"--autoplay", "3", "--mode"}, "--mode needs a mode: campaign, limited or timetrial"},
      {{"--mode", "limited"}, "--mode is for --autoplay"},
      {{"--blunder"}, "--blunder is for --autoplay"},
      {{"--autoplay", "3", "--blunder"}, "--blunder needs --mode limited"},
      {{"--autoplay", "3", "--mode", "timetrial", "--blunder"}, "--blunder needs --mode limited"},
      {{"--level"}, "--level needs a map number"},
      {{"--level", "0"}, "--level: '0' is not a map number (1 or more)"},
      {{"--level", "4.5"}, "--level: '4.5'"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message left by an earlier case cannot satisfy this one.
    // If the flags were wrongly accepted, the string would stay empty and the search below would
    // fail as well.
    std::string error;
    EXPECT_FALSE(Read(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
}

TEST(GameFlags, HelpNamesThePlayersFlagsAfterTheEngines) {
  const std::string help = engine::DeclareFlags(GameLaunchOptions()).HelpText("socketjam [flags]");
  const std::size_t gameSection = help.find("game flags:");
  ASSERT_NE(gameSection, std::string::npos);
  // The first occurrence counts. A missing --headless gives npos, the largest size_t, and so fails
  // here too.
  EXPECT_LT(help.find("--headless"), gameSection);
  for (const char* flag : {"--script F", "--autoplay N", "--mode MODE", "--blunder", "--level N"}) {
    EXPECT_GT(help.find(flag), gameSection) << flag;
  }
}

// The README's command-line block lists every flag the program takes, so the two stay in step.
TEST(GameFlags, TheReadmeListsEveryFlag) {
  const std::filesystem::path readme = std::filesystem::path(SJ_TEST_FIXTURES) / ".." / ".." / "README.md";
  std::ifstream in(readme);
  ASSERT_TRUE(in) << readme;
  std::stringstream text;
  text << in.rdbuf();
  const std::string whole = text.str();
  const std::size_t section = whole.find("## Command line");
  ASSERT_NE(section, std::string::npos);
  const std::size_t open = whole.find("```", section);
  // Starts three characters on, past the opening fence itself; searching from open would find the
  // same fence again and leave an empty block.
  const std::size_t close = whole.find("```", open + 3);
  ASSERT_NE(close, std::string::npos);
  const std::string block = whole.substr(open, close - open);

  const std::string help = engine::DeclareFlags(GameLaunchOptions()).HelpText("socketjam");
  std::istringstream lines(help);
  std::string line;
  int flags = 0;
  while (std::getline(lines, line)) {
    // With a start position of 0, rfind tests only the beginning of the line. Rows that start with
    // two spaces and a dash pair are flags; headings and other text are skipped.
    if (line.rfind("  --", 0) != 0) continue;
    // Cuts the flag's name out of its row. For "  --autoplay N" the next space is at index 12, so
    // 12 - 2 = 10 characters are taken: "--autoplay". In a row with no further space the count is
    // huge and substr stops at the end of the line.
    const std::string flag = line.substr(2, line.find(' ', 2) - 2);
    ++flags;
    // The added space keeps a flag from being found as the beginning of a longer one, so in the
    // README each flag must be followed by a space.
    EXPECT_NE(block.find(flag + " "), std::string::npos) << flag << " is missing from the README's command line";
  }
  // Guards the loop: if the help's layout changed and no row matched, the checks above would pass
  // without having compared anything.
  EXPECT_GT(flags, 10);
}

}  // namespace
