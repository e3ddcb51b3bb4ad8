// Reading input scripts: every command with its arguments, blank and comment lines skipped,
// quoted paths, and each kind of bad line refused with FILE:LINE and the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/script/ScriptParser.h"
#include "tests/engine/TestApp.h"

namespace {

// Parses under the fixed source name case.script, which error messages then start with. A caller
// that does not want the message leaves error null, and a local string receives it instead.
std::optional<Script> Parse(const std::string& text, std::string* error = nullptr) {
  std::string ignored;
  return ScriptParser::Parse(text, "case.script", error ? error : &ignored);
}

// Reads a line that must give exactly one command and returns a copy, since the script ends with
// this function. ASSERT macros work only in functions returning void, so a failure is recorded by
// hand and a default command goes back to the caller, whose own checks still run.
ScriptCommand One(const std::string& line) {
  std::string error;
  const std::optional<Script> script = Parse(line, &error);
  EXPECT_TRUE(script) << line << ": " << error;
  if (!script || script->commands.size() != 1) {
    ADD_FAILURE() << line << " did not read as one command";
    return {};
  }
  return script->commands.front();
}

TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
  const ScriptCommand wait = One("wait 1.5");
  EXPECT_EQ(wait.op, ScriptOp::Wait);
  EXPECT_DOUBLE_EQ(wait.seconds, 1.5);

  const ScriptCommand frames = One("frames 30");
  EXPECT_EQ(frames.op, ScriptOp::Frames);
  EXPECT_EQ(frames.frames, 30);

  // The four pointer commands share one form, X and then Y. The two checks on press after the loop
  // show that the numbers are not swapped.
  const struct {
    const char* line;
    ScriptOp op;
  } points[] = {{"tap 540 960", ScriptOp::Tap}, {"press 10.5 20", ScriptOp::Press},
                {"move 0 1920", ScriptOp::Move}, {"release 1080 0", ScriptOp::Release}};
  for (const auto& c : points) {
    const ScriptCommand point = One(c.line);
    EXPECT_EQ(point.op, c.op) << c.line;
  }
  EXPECT_FLOAT_EQ(One("press 10.5 20").point.x, 10.5f);
  EXPECT_FLOAT_EQ(One("press 10.5 20").point.y, 20.0f);

  const ScriptCommand tap = One("tap-object Canvas/Menu(Clone)/Panel/Play");
  EXPECT_EQ(tap.op, ScriptOp::TapObject);
  EXPECT_EQ(tap.path, "Canvas/Menu(Clone)/Panel/Play");
  // A path with blanks in it is quoted.
  EXPECT_EQ(One("tap-object \"Camera Rig/Main Camera\"").path, "Camera Rig/Main Camera");

  // The time limit is optional. When it is left out the parser's default applies, not zero.
  const ScriptCommand waitFor = One("wait-for Result(Clone)/Panel/Next");
  EXPECT_EQ(waitFor.op, ScriptOp::WaitFor);
  EXPECT_DOUBLE_EQ(waitFor.seconds, ScriptParser::kDefaultWaitForSeconds);
  EXPECT_DOUBLE_EQ(One("wait-for Next 2.5").seconds, 2.5);

  // The word socket between the two numbers may be left out; both forms give the same command.
  for (const char* line : {"drag-plug 2 5", "drag-plug 2 socket 5"}) {
    const ScriptCommand drag = One(line);
    EXPECT_EQ(drag.op, ScriptOp::DragPlug) << line;
    EXPECT_EQ(drag.plug, 2) << line;
    EXPECT_EQ(drag.socket, 5) << line;
  }

  EXPECT_EQ(One("key Escape").key, engine::Key::Escape);
  EXPECT_EQ(One("key F").key, engine::Key::F);
  EXPECT_EQ(One("ads none").ads, engine::AdMode::None);
  EXPECT_EQ(One("ads fail").ads, engine::AdMode::Fail);
  EXPECT_EQ(One("ads ready-close-first").ads, engine::AdMode::ReadyCloseFirst);
  EXPECT_EQ(One("social hide").op, ScriptOp::Social);
  EXPECT_FALSE(One("social hide").gameShown);
  EXPECT_TRUE(One("social show").gameShown);

  // The path and the property are split off and the rest is kept as written, so the value is the
  // string 150 and not a number.
  const ScriptCommand expect = One("expect GameManager GameManager.Money 150");
  EXPECT_EQ(expect.op, ScriptOp::Expect);
  EXPECT_EQ(expect.path, "GameManager");
  EXPECT_EQ(expect.property, "GameManager.Money");
  EXPECT_EQ(expect.value, "150");
  // A text value is the rest of the line; quotes keep its outer blanks.
  EXPECT_EQ(One("expect Menu(Clone)/Panel/Level text Level 1").value, "Level 1");
  EXPECT_EQ(One("expect Label text \" padded \"").value, " padded ");
  // The blank inside the brackets survives because the rest of the line is taken whole, not word
  // by word.
  EXPECT_EQ(One("expect Widget/Array Toggle.group [1, 2]").value, "[1, 2]");

  // The property is filled in by the parser, so this command carries the same fields as an expect
  // on text, under its own op.
  const ScriptCommand text = One("expect-text Result(Clone)/Panel/RewardText <sprite=28> 435");
  EXPECT_EQ(text.op, ScriptOp::ExpectText);
  EXPECT_EQ(text.property, "text");
  EXPECT_EQ(text.value, "<sprite=28> 435");

  // Here path holds a JSON pointer into the state dump, not the path of a scene object.
  const ScriptCommand state = One("expect-state /board/plugs/0/socket 4");
  EXPECT_EQ(state.op, ScriptOp::ExpectState);
  EXPECT_EQ(state.path, "/board/plugs/0/socket");
  EXPECT_EQ(state.value, "4");

  const ScriptCommand dump = One("dump out/state.json");
  EXPECT_EQ(dump.op, ScriptOp::Dump);
  EXPECT_EQ(dump.file, "out/state.json");
}

TEST(ScriptParser, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
  const std::optional<Script> script = Parse("# a scenario\n\n  wait 1\r\n\t# indented comment\n   \nkey Escape\n");
  ASSERT_TRUE(script);
  ASSERT_EQ(script->commands.size(), 2u);
  EXPECT_EQ(script->commands[0].line, 3);
  // Neither the leading blanks nor the carriage return stay in the stored text.
  EXPECT_EQ(script->commands[0].text, "wait 1");
  EXPECT_EQ(script->commands[1].line, 6);
  EXPECT_EQ(script->Where(script->commands[1]), "case.script:6");
  // A label's text may hold '#': only a whole line is a comment.
  EXPECT_EQ(One("expect-text Title <color=#3D8BFF>SOCKET</color>").value, "<color=#3D8BFF>SOCKET</color>");
  // An empty script is valid and holds no commands, unlike a refused one, which gives no script at
  // all.
  const std::optional<Script> empty = Parse("");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->commands.empty());
}

// One bad line refuses the whole script, even with good lines on both sides of it.
TEST(ScriptParser, RefusesABadLineNamingFileLineAndReason) {
  // Command names are case sensitive, so Wait is unknown. Unquoted, Camera Rig/Main Camera splits
  // into three words. Columns count from 1: tap-object and its blank fill 11, so the quote opens
  // at 12. nan is refused although C's strtod accepts it. In a JSON pointer ~ must be followed by
  // 0 or 1, which rules out /ui~2. A Component.field property needs exactly one dot with a name on
  // each side.
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"Wait 1", "unknown command 'Wait'"},
      {"wait", "wait takes 1 argument (wait SECONDS), got 0"},
      {"wait 1 2", "wait takes 1 argument (wait SECONDS), got 2"},
      {"wait soon", "wait: seconds 'soon' is not a number"},
      {"wait -1", "wait: -1 s is not between 0 and 3600 seconds"},
      {"wait 4000", "wait: 4000 s is not between 0 and 3600 seconds"},
      {"wait nan", "wait: seconds 'nan' is not a number"},
      {"frames 1.5", "frames: '1.5' is not a whole number of frames from 0 to 216000"},
      {"frames -2", "frames: '-2' is not a whole number of frames"},
      {"tap 540", "tap takes 2 arguments (tap X Y), got 1"},
      {"tap 540 9x0", "tap: Y '9x0' is not a number"},
      {"move x 1", "move: X 'x' is not a number"},
      {"release 1 2 3", "release takes 2 arguments (release X Y), got 3"},
      {"tap-object", "tap-object takes 1 argument (tap-object PATH), got 0"},
      {"tap-object Camera Rig/Main Camera", "tap-object takes 1 argument (tap-object PATH), got 3"},
      {"tap-object \"Camera Rig/Main Camera", "a quote opened at column 12 is never closed"},
      {"tap-object \"Camera\"Rig", "a quoted word must be followed by a blank"},
      {"wait-for", "wait-for takes a path and at most a number of seconds"},
      {"wait-for Next soon", "wait-for: seconds 'soon' is not a number"},
      {"wait-for Next 9999", "wait-for: 9999 s is not between 0 and 3600 seconds"},
      {"drag-plug 1", "drag-plug takes a plug and a socket number"},
      {"drag-plug 1 to 2", "drag-plug takes a plug and a socket number"},
      {"drag-plug 0 2", "drag-plug: plug '0' is not a plug number (1 or more)"},
      {"drag-plug 1 two", "drag-plug: socket 'two' is not a socket number (1 or more)"},
      {"key", "key takes 1 argument (key NAME), got 0"},
      {"key Esc", "key: 'Esc' is not a key"},
      {"key Unknown", "key: 'Unknown' is not a key"},
      {"ads maybe", "ads: 'maybe' is not one of ready, ready-close-first, none, fail"},
      {"social", "social takes 1 argument (social hide|show), got 0"},
      {"social hidden", "social: 'hidden' is not hide or show"},
      {"expect Play", "expect takes a path, a property and a value"},
      {"expect Play active", "expect needs a value after the property"},
      {"expect Play active yes", "expect: active is true or false, not 'yes'"},
      {"expect Play interactable 1", "expect: interactable is true or false, not '1'"},
      {"expect Play colour red", "expect: 'colour' is not a property (active, interactable, text or Component.field)"},
      {"expect Play .isOn true", "expect: '.isOn' is not a property"},
      {"expect Play Toggle. true", "expect: 'Toggle.' is not a property"},
      {"expect Play A.b.c true", "expect: 'A.b.c' is not a property"},
      {"expect-text Title", "expect-text needs the text after the path (expect-text PATH TEXT)"},
      {"expect-state /ui/currState", "expect-state needs a value after the path"},
      {"expect-state ui/currState MENU", "expect-state: 'ui/currState' is not a JSON pointer into the state dump"},
      {"expect-state /ui~2 MENU", "expect-state: '/ui~2' is not a JSON pointer"},
      {"dump", "dump takes 1 argument (dump FILE), got 0"},
      {"dump a b", "dump takes 1 argument (dump FILE), got 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    // A good line first and a comment: the bad one is line 3.
    EXPECT_FALSE(Parse(std::string("wait 1\n# next\n") + c.line + "\nwait 1\n", &error));
    // rfind from position 0 matches only at the very start. The reason is searched for anywhere in
    // the message, which lets the table leave off the end of a long one.
    EXPECT_EQ(error.rfind("case.script:3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ScriptParser, LoadReadsAFileAndNamesOneItCannotRead) {
  const std::filesystem::path folder = testing_support::FreshFolder("script-parser-load");
  const std::filesystem::path file = folder / "scenario.script";
  // The temporary stream closes at the end of this statement, so Load sees the complete text.
  std::ofstream(file) << "wait 1\ntap 540 960\n";
  std::string error;
  const std::optional<Script> script = ScriptParser::Load(file, &error);
  ASSERT_TRUE(script) << error;
  // The path becomes the source name, the part Where puts before a line number.
  EXPECT_EQ(script->source, file.string());
  EXPECT_EQ(script->commands.size(), 2u);

  // The folder itself is tried as well as a missing file. On Linux opening a folder for reading
  // can succeed and only the read fails, so a check of the open alone would take it for an empty
  // script.
  for (const std::filesystem::path& unreadable : {folder / "missing.script", folder}) {
    EXPECT_FALSE(ScriptParser::Load(unreadable, &error));
    EXPECT_EQ(error, unreadable.string() + ": cannot read the script");
  }
}

}  // namespace
