// What --script hands the game: the flag and the flags it refuses beside it, a script read
// whole before the game starts (a bad line is an error naming it), and the run's exit status.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/CommandLine.h"
#include "game/script/ScriptLaunch.h"
#include "tests/game/GameTestSupport.h"

namespace {

std::string Refusal(const std::vector<std::string>& args) {
  std::string error;
  EXPECT_FALSE(engine::CommandLine::Parse(args, &error)) << "accepted: " << testing::PrintToString(args);
  return error;
}

TEST(ScriptFlag, IsReadWithTheFlagsItCombinesWith) {
  std::string error;
  const std::optional<engine::CommandLine> line = engine::CommandLine::Parse(
      {"--headless", "--script", "play.script", "--record-input", "run.jsonl", "--dump-state", "end.json", "--frames", "5"},
      &error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->script, "play.script");
  EXPECT_EQ(line->recordInput, "run.jsonl");
  EXPECT_EQ(line->dumpState, "end.json");
  EXPECT_EQ(line->frames, 5);
  EXPECT_NE(engine::CommandLine::HelpText().find("--script F"), std::string::npos);
}

TEST(ScriptFlag, RefusesAnotherDriverOfTheInputAndOutputsOverTheScript) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--script"}, "--script needs a script file"},
      {{"--script", "--headless"}, "--script needs a script file"},
      {{"--script", "a.script", "--autoplay", "1"}, "--script and --autoplay both drive the input; give one of them"},
      {{"--replay", "r.jsonl", "--script", "a.script"}, "--script and --replay both drive the input; give one of them"},
      {{"--script", "a.script", "--record-input", "a.script"},
       "--record-input and --script name the same file 'a.script'"},
      {{"--script", "a.script", "--dump-state", "./x/../a.script"},
       "--dump-state and --script name the same file 'a.script'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(Refusal(c.args), c.error);
  }
}

class ScriptLaunch : public game_test::GameFixture {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const std::filesystem::path file = dataDir() / name;
    std::ofstream(file) << text;
    return file;
  }
  static engine::CommandLine ScriptLine(const std::filesystem::path& file) {
    engine::CommandLine line;
    line.script = file;
    return line;
  }
};

TEST_F(ScriptLaunch, ABadScriptIsRefusedBeforeAnythingRuns) {
  const std::filesystem::path file = Write("bad.script", "# menu\nwait 1\nkey Back\n");
  std::string error;
  EXPECT_FALSE(LoadScriptRun(ScriptLine(file), &error));
  EXPECT_EQ(error, file.string() + ":3: key: 'Back' is not a key (Escape, Enter, Space, Backspace or a letter A..Z)");
  EXPECT_EQ(app->clock().frameCount(), 0u);

  const std::filesystem::path missing = dataDir() / "missing.script";
  EXPECT_FALSE(LoadScriptRun(ScriptLine(missing), &error));
  EXPECT_EQ(error, missing.string() + ": cannot read the script");
}

TEST_F(ScriptLaunch, TheRunExitsZeroOnlyWhenEveryLineHeld) {
  const struct {
    const char* name;
    const char* text;
    int status;
  } cases[] = {
      {"holds.script", "wait-for Canvas/Menu(Clone)/Panel/Play\nexpect GameManager GameManager.Money 100\n", 0},
      {"differs.script", "wait-for Canvas/Menu(Clone)/Panel/Play\nexpect GameManager GameManager.Money 5\n", 1},
      {"missing.script", "tap-object Canvas/Menu(Clone)/Panel/Start\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    std::string error;
    const engine::LaunchOptions::ScriptRun run = LoadScriptRun(ScriptLine(Write(c.name, c.text)), &error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run(*app), c.status);
  }
}

}  // namespace
