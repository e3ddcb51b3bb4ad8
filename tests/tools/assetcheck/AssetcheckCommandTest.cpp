// The command line: its exit status says clean, problems or bad arguments, and the report is
// one line per problem and a summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/assetcheck/AssetcheckTestSupport.h"
#include "tools/assetcheck/AssetcheckCommand.h"

namespace {

// A status of -1 is none of the exit codes the tests expect, so a run that set nothing cannot
// pass.
struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

CommandRun Assetcheck(std::vector<std::string> args) {
  // The program name takes argv[0]. It goes in before any pointer is taken, since inserting moves
  // the strings and may reallocate the vector.
  args.insert(args.begin(), "assetcheck");
  std::vector<char*> argv;
  // The pointers lead into the strings of args, a by-value copy that lives until this function
  // returns.
  for (std::string& arg : args) argv.push_back(arg.data());
  std::ostringstream out, err;
  CommandRun run;
  run.status = RunAssetcheck(static_cast<int>(argv.size()), argv.data(), out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(AssetcheckCommand, CleanContentExitsZeroWithTheSummaryOnly) {
  // The fixture has no coin sheet for its reward labels, so a clean run needs that check switched
  // off.
  const CommandRun run = Assetcheck({"--assets", assetcheck_test::kPlayFixture.string(), "--skip-label-sprites"});
  EXPECT_EQ(run.status, 0) << run.out;
  // The whole output is compared, so adding a map, template, screen or sound to the fixture means
  // changing these counts.
  EXPECT_EQ(run.out, "assetcheck: no problems (40 maps, 31 templates, 2 boards, 16 screens, 15 sound effects)\n");
}

TEST(AssetcheckCommand, ProblemsExitOneWithALinePerProblemThenTheSummary) {
  const std::filesystem::path root = assetcheck_test::FixtureCopy("command/two-faults");
  // A screen is a template too, so this one deletion lowers both counts, 31 to 30 and 16 to 15;
  // the deleted map takes 40 to 39. The report lists the map first although it is deleted second.
  std::filesystem::remove(root / "Prefabs/UI/Lose.prefab.json");
  std::filesystem::remove(root / "Data/Map/default/12.txt");
  const CommandRun run = Assetcheck({"--assets", root.string(), "--skip-label-sprites"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "Data/Map/default/12.txt: missing: map 12 of the campaign cannot be read\n"
            "Prefabs/UI/Lose.prefab.json: missing: the UI manager loads this screen at start-up\n"
            "assetcheck: 2 problems in 2 files (39 maps, 30 templates, 2 boards, 15 screens, 15 sound effects)\n");
}

// The message is written without the "assetcheck: " prefix and the line end, which the test adds.
struct BadArguments {
  std::string name;
  std::vector<std::string> args;
  std::string message;
};

// Found by gtest through the argument's namespace; it prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const BadArguments& bad, std::ostream* out) { *out << bad.name; }

class AssetcheckBadArguments : public testing::TestWithParam<BadArguments> {};

TEST_P(AssetcheckBadArguments, ExitTwoWithTheReasonAndTheUsage) {
  const CommandRun run = Assetcheck(GetParam().args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // The line end is part of the search, so a longer message that merely begins with the expected
  // words does not match.
  EXPECT_NE(run.err.find("assetcheck: " + GetParam().message + "\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("usage: assetcheck --assets DIR"), std::string::npos) << run.err;
}

// The last argument turns each name into part of the test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Each, AssetcheckBadArguments,
    testing::Values(BadArguments{"NoAssets", {}, "--assets DIR is required"},
                    BadArguments{"AssetsWithoutFolder", {"--assets"}, "--assets needs a folder"},
                    BadArguments{"NotAFolder", {"--assets", "/no/such/folder"}, "--assets /no/such/folder: not a folder"},
                    BadArguments{"Unknown", {"--assets", ".", "--fast"}, "unknown argument '--fast'"},
                    BadArguments{"Twice", {"--assets", ".", "--assets", "."}, "--assets given twice"}),
    [](const testing::TestParamInfo<BadArguments>& each) { return each.param.name; });

}  // namespace
