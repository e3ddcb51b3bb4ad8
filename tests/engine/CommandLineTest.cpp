#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

using engine::CommandLine;

TEST(CommandLine, ReadsEveryFlag) {
  std::string error;
  auto line = CommandLine::Parse({"--headless", "--frames", "120", "--data-dir", "/tmp/d", "--assets",
                                  "/tmp/a", "--seed", "42", "--ads", "fail", "--record-audio", "/tmp/out.wav"},
                                 &error);
  ASSERT_TRUE(line) << error;
  EXPECT_TRUE(line->headless);
  EXPECT_EQ(line->frames, 120);
  EXPECT_EQ(line->dataDir, "/tmp/d");
  EXPECT_EQ(line->assetRoot, "/tmp/a");
  EXPECT_EQ(line->seed, 42u);
  EXPECT_EQ(line->ads, "fail");
  EXPECT_EQ(line->recordAudio, "/tmp/out.wav");
  EXPECT_FALSE(line->help);

  line = CommandLine::Parse({"--headless", "--ads", "ready-close-first"}, &error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->ads, "ready-close-first");
}

TEST(CommandLine, BadFlagsNameTheFlagAndTheProblem) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"--frames"}, "--frames needs a number"},
      {{"--frames", "ten"}, "--frames: 'ten' is not a whole number"},
      {{"--frames", "-3"}, "--frames: '-3'"},
      {{"--frames", "12x"}, "'12x'"},
      {{"--seed", "--headless"}, "--seed needs a number"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--volume", "3"}, "unknown flag '--volume'"},
      {{"--ads", "maybe"}, "--ads: 'maybe' is not one of ready, ready-close-first, none, fail"},
      {{"--record-audio"}, "--record-audio needs a WAV file name"},
      {{"--autoplay"}, "--autoplay needs a number of boards"},
      {{"--autoplay", "0"}, "--autoplay: '0' is not a whole number of boards (1 or more)"},
      {{"--autoplay", "-2"}, "--autoplay: '-2'"},
      {{"--autoplay", "3", "--mode", "arcade"}, "--mode: 'arcade' is not one of campaign, limited, timetrial"},
      {{"--autoplay", "3", "--mode"}, "--mode needs a mode"},
      {{"--mode", "limited"}, "--mode is for --autoplay"},
      {{"--blunder"}, "--blunder is for --autoplay"},
      {{"--autoplay", "3", "--blunder"}, "--blunder needs --mode limited"},
      {{"--autoplay", "3", "--mode", "timetrial", "--blunder"}, "--blunder needs --mode limited"},
      {{"--level"}, "--level needs a map number"},
      {{"--level", "0"}, "--level: '0' is not a map number (1 or more)"},
      {{"--level", "4.5"}, "--level: '4.5'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
}

TEST(CommandLine, ReadsThePlayersFlags) {
  std::string error;
  auto line = CommandLine::Parse({"--headless", "--autoplay", "5", "--mode", "limited", "--blunder", "--level", "7"},
                                 &error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->autoplay, 5);
  EXPECT_EQ(line->mode, "limited");
  EXPECT_TRUE(line->blunder);
  EXPECT_EQ(line->level, 7);

  // Without --mode the player plays the campaign; --level works without the player too.
  auto plain = CommandLine::Parse({"--autoplay", "1"}, &error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->mode, "campaign");
  EXPECT_FALSE(plain->blunder);
  EXPECT_FALSE(plain->level);
  auto levelOnly = CommandLine::Parse({"--level", "3", "--frames", "10"}, &error);
  ASSERT_TRUE(levelOnly) << error;
  EXPECT_EQ(levelOnly->level, 3);
  EXPECT_FALSE(levelOnly->autoplay);
}

TEST(CommandLine, HelpNamesThePlayersFlags) {
  const std::string help = CommandLine::HelpText();
  for (const char* flag : {"--autoplay N", "--mode MODE", "--blunder", "--level N"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

TEST(CommandLine, DefaultDataDirFollowsXdg) {
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-home", 1);
  EXPECT_EQ(CommandLine::DefaultDataDir(), "/tmp/xdg-home/socketjam");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/tmp/some-home", 1);
  EXPECT_EQ(CommandLine::DefaultDataDir(), "/tmp/some-home/.local/share/socketjam");
  ::setenv("HOME", savedHome.c_str(), 1);
}
