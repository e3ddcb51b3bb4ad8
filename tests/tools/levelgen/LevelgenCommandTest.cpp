// The levelgen program: writing the campaign, checking a copy of it, and the checks failing
// with the file named when a copy is tampered with.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/levelgen/LevelgenTestSupport.h"
#include "tools/levelgen/LevelFiles.h"
#include "tools/levelgen/LevelgenCommand.h"

namespace {

using levelgen_test::FreshFolder;
using levelgen_test::ReadText;
using levelgen_test::WriteText;

// Drives RunLevelgen in-process and checks its exit status, its two text streams and the files it
// leaves on disk. Levelgen gathers the first three into a RunResult, and the tests expect status 0
// for success, 1 for a mismatch or a failed write and 2 for a bad command line. Tests that need
// levels first write them with --out into a folder of their own, then verify, edit or overwrite
// that folder. The edits go through Replace or straight to the file system, so the report can be
// compared with a known change.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};

RunResult Levelgen(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunLevelgen(args, out, err);
  return {status, out.str(), err.str()};
}

// Changes only the first occurrence of the text, so an edit stays as small as the case describes.
// It must return void, because ASSERT_NE leaves the function with a plain return.
void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadText(file);
  const std::size_t at = text.find(from);
  // Stops before writing when the text isn't found, for instance after a change of file layout.
  // This ends Replace alone, so the caller has to look for the fatal failure itself.
  ASSERT_NE(at, std::string::npos) << from << " in " << file;
  text.replace(at, from.size(), to);
  WriteText(file, text);
}

TEST(LevelgenCommandTest, WritesEveryLevelAndVerifiesTheCopy) {
  const std::filesystem::path root = FreshFolder("levelgen-write");
  const RunResult written = Levelgen({"--out", root.string()});
  ASSERT_EQ(written.status, 0) << written.err;
  // Samples both ends and the middle of the range; the missing 0 and 41 below then pin the
  // numbering to 1..40.
  for (int level : {1, 17, 40}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(root / ("Data/Map/default/" + std::to_string(level) + ".txt")));
    EXPECT_TRUE(std::filesystem::is_regular_file(root / ("Prefabs/Boards/Level" + std::to_string(level) + ".prefab.json")));
  }
  EXPECT_FALSE(std::filesystem::exists(root / "Data/Map/default/41.txt"));
  EXPECT_FALSE(std::filesystem::exists(root / "Data/Map/default/0.txt"));
  const RunResult verified = Levelgen({"--verify", root.string()});
  EXPECT_EQ(verified.status, 0) << verified.out;
  EXPECT_NE(verified.out.find("all 40 levels"), std::string::npos) << verified.out;
  // Another seed makes other boards, so the copy no longer matches it.
  const RunResult otherSeed = Levelgen({"--verify", root.string(), "--seed", "12345"});
  EXPECT_EQ(otherSeed.status, 1);
}

struct Tampering {
  std::string name;
  std::string file;  // under the asset root
  // Receives the full path inside the copy, not the path relative to the asset root.
  std::function<void(const std::filesystem::path&)> edit;
  std::vector<std::string> reported;  // every one of these appears in the report
};

TEST(LevelgenCommandTest, VerifyFailsNamingTheFileOfATamperedCopy) {
  const std::filesystem::path original = FreshFolder("levelgen-original");
  ASSERT_EQ(Levelgen({"--out", original.string()}).status, 0);
  // A board can be reported twice, once for differing from the generated text and once for failing
  // as a puzzle. Lowering limitMove from 7 to 2 gives both: the text differs, and 2 is below the 3
  // moves the level needs. In the map case the file opens with {"l":"7", so the changed digit is
  // the seventh character, hence column 7.
  const std::vector<Tampering> cases = {
      {"one byte of a map",
       "Data/Map/default/7.txt",
       [](const std::filesystem::path& file) { Replace(file, "\"l\":\"7\"", "\"l\":\"8\""); },
       {"Data/Map/default/7.txt: differs from the generated file at line 1, column 7"}},
      {"a missing map",
       "Data/Map/default/12.txt",
       [](const std::filesystem::path& file) { std::filesystem::remove(file); },
       {"Data/Map/default/12.txt: missing or unreadable"}},
      {"a board that allows one move too few",
       "Prefabs/Boards/Level1.prefab.json",
       [](const std::filesystem::path& file) { Replace(file, "\"limitMove\": 7", "\"limitMove\": 2"); },
       {"Prefabs/Boards/Level1.prefab.json: differs", "Level1.prefab.json: needs 3 moves but allows only limitMove 2"}},
      {"a board with a colour short of sockets",
       "Prefabs/Boards/Level1.prefab.json",
       [](const std::filesystem::path& file) { Replace(file, "\"needColor\": \"BLUE\"", "\"needColor\": \"NONE\""); },
       {"Level1.prefab.json: cannot be solved"}},
      {"a board that starts solved",
       "Prefabs/Boards/Level1.prefab.json",
       [](const std::filesystem::path& file) {
         // Level 1's blue plugs start on sockets 4 and 2; the blue sockets are 2 and 3.
         Replace(file, "\"placement\": [\n       4,\n       2\n      ]", "\"placement\": [\n       3,\n       2\n      ]");
         // The first edit moved a blue plug from socket 4 to 3, where a plug of this other pair
         // sits. That plug takes the vacated 4, so no two plugs share a socket and the board is
         // reported as solved rather than as inconsistent.
         Replace(file, "\"placement\": [\n       6,\n       3\n      ]", "\"placement\": [\n       6,\n       4\n      ]");
       },
       {"Level1.prefab.json: starts solved"}},
      {"a board whose plug starts off the board",
       "Prefabs/Boards/Level1.prefab.json",
       [](const std::filesystem::path& file) { Replace(file, "\"placement\": [\n       4,", "\"placement\": [\n       9,"); },
       {"Level1.prefab.json: SetBlue/Plug1 starts on socket 9, outside 1..6"}},
      {"a board that is not JSON",
       "Prefabs/Boards/Level40.prefab.json",
       [](const std::filesystem::path& file) { WriteText(file, "{\"name\": \"Level40\","); },
       {"Level40.prefab.json: differs", "Level40.prefab.json: cannot be read"}},
  };
  for (const Tampering& entry : cases) {
    SCOPED_TRACE(entry.name);
    // FreshFolder empties the folder each time, so no edit carries over from the case before; the
    // original is only read.
    const std::filesystem::path copy = FreshFolder("levelgen-tampered");
    std::filesystem::copy(original, copy, std::filesystem::copy_options::recursive);
    entry.edit(copy / entry.file);
    // An edit that failed left the copy unchanged, and verifying it would only add misleading
    // failures.
    if (testing::Test::HasFatalFailure()) return;
    const RunResult verified = Levelgen({"--verify", copy.string()});
    EXPECT_EQ(verified.status, 1);
    for (const std::string& line : entry.reported) {
      EXPECT_NE(verified.out.find(line), std::string::npos) << "expected '" << line << "' in\n" << verified.out;
    }
    // Only the tampered file is named.
    std::istringstream lines(verified.out);
    for (std::string line; std::getline(lines, line);) {
      // Lines that don't begin with the copy's path, such as a summary, are skipped. The name
      // includes its extension, so a line about Level10.prefab.json would not pass for
      // Level1.prefab.json.
      if (line.find(copy.string()) == 0) {
        EXPECT_NE(line.find(entry.file), std::string::npos) << line;
      }
    }
  }
}

TEST(LevelgenCommandTest, RefusesABadCommandLine) {
  // An option at the end of the line and one followed by an empty string count alike as lacking a
  // value. The seed must be unsigned digits: both "twelve" and "-3" are refused.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "give exactly one of --out DIR and --verify DIR"},
      {{"--out", "a", "--verify", "b"}, "give exactly one of --out DIR and --verify DIR"},
      {{"--out"}, "--out needs a value"},
      {{"--verify", ""}, "--verify needs a value"},
      {{"--out", "a", "--seed", "twelve"}, "--seed needs a whole number"},
      {{"--out", "a", "--seed", "-3"}, "--seed needs a whole number"},
      {{"--out", "a", "--levels", "3"}, "unknown argument '--levels'"},
  };
  for (const auto& [args, message] : cases) {
    const RunResult run = Levelgen(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("levelgen: " + message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
  }
  // Requested help goes to the output stream with status 0, while the usage text after a mistake
  // goes to the error stream.
  const RunResult help = Levelgen({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--verify DIR"), std::string::npos);
}

TEST(LevelgenCommandTest, AFileThatCannotBeWrittenIsNamedAndTheOthersKept) {
  const std::filesystem::path root = FreshFolder("levelgen-blocked");
  ASSERT_EQ(Levelgen({"--out", root.string()}).status, 0);
  // Both runs use the default seed, so the second should produce this same text even though it
  // fails on another file.
  const std::string kept = ReadText(root / "Data/Map/default/1.txt");
  // A folder where a board should go: that board cannot be replaced.
  std::filesystem::remove(root / "Prefabs/Boards/Level3.prefab.json");
  // The file had to be removed first, since a directory can't be created beneath a regular file.
  // The inner folder keeps the obstacle non-empty, so a plain remove or a rename over it fails
  // too.
  std::filesystem::create_directories(root / "Prefabs/Boards/Level3.prefab.json" / "inside");
  const RunResult run = Levelgen({"--out", root.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Level3.prefab.json"), std::string::npos) << run.err;
  EXPECT_EQ(ReadText(root / "Data/Map/default/1.txt"), kept);
  EXPECT_TRUE(std::filesystem::exists(root / "Prefabs/Boards/Level3.prefab.json" / "inside"));
  // A failed replacement must not leave its temporary file beside the target.
  EXPECT_FALSE(std::filesystem::exists(root / "Prefabs/Boards/Level3.prefab.json.tmp"));
}

TEST(LevelgenCommandTest, FirstDifferenceSaysWhereTwoTextsPart) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"same", "same", ""},
      {"abc", "abd", "line 1, column 3: expected 'abc', found 'abd'"},
      {"one\ntwo\n", "one\ntwo!\n", "line 2, column 4: expected 'two', found 'two!'"},
      {"short", "short and more", "line 1, column 6: expected '<end of file>', found 'short and more'"},
      {"longer text", "longer", "line 1, column 7: expected 'longer text', found '<end of file>'"},
  };
  for (const auto& [expected, found, message] : cases) EXPECT_EQ(FirstDifference(expected, found), message);
}

}  // namespace
