// What --script hands the game: the flag and the flags it refuses beside it, a script read
// whole before the game starts (a bad line is an error naming it), and the run's exit status.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/FrameDriver.h"
#include "engine/app/Launcher.h"
#include "game/launch/GameFlags.h"
#include "game/launch/GameLaunch.h"
#include "game/script/ScriptLaunch.h"
#include "game/script/ScriptParser.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Returns the message PlanLaunch gives for arguments it must refuse. If it accepts them, the test
// is marked failed but the function still returns, so a table goes on to its next row.
std::string Refusal(const std::vector<std::string>& args) {
  std::string error;
  EXPECT_FALSE(engine::PlanLaunch(args, GameLaunchOptions(), &error)) << "accepted: " << testing::PrintToString(args);
  return error;
}

TEST(ScriptFlag, IsReadWithTheFlagsItCombinesWith) {
  engine::CommandLine line = engine::DeclareFlags(GameLaunchOptions());
  std::string error;
  ASSERT_TRUE(line.Parse({"--headless", "--script", "play.script", "--record-input", "run.jsonl", "--dump-state",
                          "end.json", "--frames", "5"},
                         &error))
      << error;
  // Read takes its values from the line parsed above, so Parse has to succeed first.
  const std::optional<GameFlags> flags = GameFlags::Read(line, &error);
  ASSERT_TRUE(flags) << error;
  EXPECT_EQ(flags->script, "play.script");
  EXPECT_EQ(line.path("--record-input"), "run.jsonl");
  EXPECT_EQ(line.path("--dump-state"), "end.json");
  EXPECT_EQ(line.number("--frames"), 5u);
  EXPECT_NE(line.HelpText("socketjam").find("--script F"), std::string::npos);
}

TEST(ScriptFlag, RefusesAnotherDriverOfTheInputAndOutputsOverTheScript) {
  // A flag followed by another flag has no value. Paths are compared by the place they name, not
  // as text, so ./x/../a.script clashes with a.script. The names in a message keep a fixed order:
  // --replay given before --script still reads "--script and --replay".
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
      {{"--script", "a.script", "--screenshot", "a.script"}, "--screenshot and --script name the same file 'a.script'"},
      {{"--autoplay", "1", "--replay", "r.jsonl"}, "--autoplay and --replay both drive the input; give one of them"},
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
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anyone reads it.
    std::ofstream(file) << text;
    return file;
  }
  // The program's status for a run of `file`, played by the driver the launch makes of it.
  int Run(const std::filesystem::path& file) {
    std::string error;
    const std::optional<Script> script = ScriptParser::Load(file, &error);
    EXPECT_TRUE(script) << error;
    // -1 is no status the table expects, so a script that fails to load cannot pass for a run that
    // ended with 1.
    if (!script) return -1;
    const std::unique_ptr<engine::FrameDriver> driver = MakeScriptDriver(*app, std::make_shared<const Script>(*script));
    return app->Drive(*driver);
  }
};

TEST_F(ScriptLaunch, ABadScriptIsRefusedBeforeAnythingRuns) {
  const std::filesystem::path file = Write("bad.script", "# menu\nwait 1\nkey Back\n");
  EXPECT_EQ(Refusal({"--headless", "--script", file.string()}),
            file.string() + ":3: key: 'Back' is not a key (Escape, Enter, Space, Backspace or a letter A..Z)");
  EXPECT_EQ(app->clock().frameCount(), 0u);

  // No line was reached, so this message carries the path without a line number.
  const std::filesystem::path missing = dataDir() / "missing.script";
  EXPECT_EQ(Refusal({"--headless", "--script", missing.string()}), missing.string() + ": cannot read the script");
}

TEST_F(ScriptLaunch, TheRunExitsZeroOnlyWhenEveryLineHeld) {
  // Money is 100 in a fresh game, so the first script holds and the second, expecting 5, does not.
  // The third taps an object the menu lacks. A value that differs and an object that is missing
  // both give status 1.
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
    // Every row starts from a fresh game, so what one script did cannot decide the result of the
    // next.
    Restart();
    EXPECT_EQ(Run(Write(c.name, c.text)), c.status);
  }
}

}  // namespace
