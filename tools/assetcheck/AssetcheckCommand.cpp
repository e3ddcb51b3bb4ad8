/*
 * Turns the command line into a folder and options, runs the checker on them and maps the outcome
 * to an exit status. Arguments are read left to right and the first one that decides the outcome,
 * help or a mistake, ends the run before any content is read.
 */
#include "tools/assetcheck/AssetcheckCommand.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/assetcheck/AssetChecker.h"

namespace {

constexpr std::string_view kUsage =
    "usage: assetcheck --assets DIR [--skip-label-sprites]\n"
    "  checks the content root DIR: maps, templates, boards, the screens, sounds, effects and\n"
    "  instruments the game asks for, and its tables; one line per problem, then a summary.\n"
    "  --skip-label-sprites  labels need not have the sprite sheets of their inline sprites\n"
    "                        (content made without art, as the test fixtures are)\n"
    "  Exit status: 0 clean, 1 problems found, 2 bad arguments.\n";

// Returns the exit status as well as printing, so a caller can report and leave in one statement.
int BadArguments(std::ostream& err, const std::string& why) {
  err << "assetcheck: " << why << "\n" << kUsage;
  return 2;
}

}  // namespace

int RunAssetcheck(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::optional<std::filesystem::path> assets;
  CheckOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return 0;
    }
    if (arg == "--assets") {
      if (i + 1 >= argc) return BadArguments(err, "--assets needs a folder");
      if (assets) return BadArguments(err, "--assets given twice");
      // The next argument is taken as the folder whatever it looks like, so "--assets --help"
      // names a folder called "--help". Advancing i keeps the loop from reading it again as an
      // option.
      assets = argv[++i];
      continue;
    }
    if (arg == "--skip-label-sprites") {
      options.labelSprites = false;
      continue;
    }
    return BadArguments(err, "unknown argument '" + std::string(arg) + "'");
  }
  if (!assets) return BadArguments(err, "--assets DIR is required");
  std::error_code ec;
  // The checker tests this too, but there it would be a content problem with status 1; caught
  // here, a wrong path is a bad argument with status 2.
  if (!std::filesystem::is_directory(*assets, ec)) {
    return BadArguments(err, "--assets " + assets->string() + ": not a folder");
  }

  AssetChecker checker(*assets, options);
  const CheckSummary summary = checker.Run();
  checker.problems().Print(out);
  out << AssetChecker::SummaryLine(summary, checker.problems()) << "\n";
  return checker.problems().empty() ? 0 : 1;
}
