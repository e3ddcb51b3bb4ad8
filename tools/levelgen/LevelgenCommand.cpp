/*
 * Turns the argument list into one run that either writes the levels or verifies them. Flags are
 * read left to right into two directories and a seed, and no file work starts until the whole line
 * has parsed. Complaints and generation errors go to `err`, while the verification report and the
 * success line go to `out`.
 */
#include "tools/levelgen/LevelgenCommand.h"

#include <charconv>
#include <cstdint>
#include <filesystem>

#include "tools/levelgen/LevelDesigner.h"
#include "tools/levelgen/LevelFiles.h"
#include "tools/levelgen/LevelRecipe.h"

namespace {

constexpr const char* kUsage =
    "usage: levelgen --out DIR [--seed N]      write the maps and boards of levels 1-40 under DIR\n"
    "       levelgen --verify DIR [--seed N]   check the files under DIR and solve every board\n"
    "       levelgen --help                    this text\n";

int Usage(std::ostream& err, const std::string& problem) {
  err << "levelgen: " << problem << "\n" << kUsage;
  return 2;
}

// The `stop == end` test refuses trailing text such as "12x", though `seed` may by then hold the
// leading digits, so use it only on true.
bool ParseSeed(const std::string& text, std::uint64_t& seed) {
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, seed);
  return failure == std::errc() && stop == end && !text.empty();
}

}  // namespace

int RunLevelgen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string outDir;
  std::string verifyDir;
  std::uint64_t seed = kDefaultLevelSeed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      out << kUsage;
      return 0;
    }
    // Refusing unknown flags here lets the last branch below assume --seed.
    if (flag != "--out" && flag != "--verify" && flag != "--seed") return Usage(err, "unknown argument '" + flag + "'");
    if (i + 1 >= args.size() || args[i + 1].empty()) return Usage(err, flag + " needs a value");
    const std::string& value = args[++i];
    if (flag == "--out") {
      outDir = value;
    } else if (flag == "--verify") {
      verifyDir = value;
    } else if (!ParseSeed(value, seed)) {
      return Usage(err, "--seed needs a whole number from 0 to 18446744073709551615, got '" + value + "'");
    }
  }
  // Empty values were refused above, so an empty string means the flag was absent; the two tests
  // agree when neither or both were given.
  if (outDir.empty() == verifyDir.empty()) return Usage(err, "give exactly one of --out DIR and --verify DIR");

  if (!verifyDir.empty()) return VerifyLevelFiles(verifyDir, seed, out) ? 0 : 1;

  GeneratedLevels levels;
  std::string error;
  if (!GenerateLevels(seed, levels, error) || !WriteLevelFiles(outDir, levels.files, error)) {
    err << "levelgen: " << error << "\n";
    return 1;
  }
  out << "levelgen: wrote " << levels.files.size() << " files for " << kTotalLevels << " levels under " << outDir
      << "\n";
  return 0;
}
