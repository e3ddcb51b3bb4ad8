/*
 * Generates the map and board text of every level in memory, writes such files to disk, and checks
 * the files on disk against a fresh generation. Writing and checking share the same in-memory
 * list, so both work on the same paths. The check has two independent passes. The first compares
 * text with what the seed produces, and the second reads each board back and solves what the file
 * itself says. Problems are reported as they are found and counted, so one run lists them for all
 * levels.
 */
#include "tools/levelgen/LevelFiles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <system_error>

#include "game/solver/PuzzleSolver.h"
#include "tools/levelgen/BoardReader.h"
#include "tools/levelgen/BoardTemplate.h"
#include "tools/levelgen/LevelDesigner.h"
#include "tools/levelgen/LevelRecipe.h"
#include "tools/levelgen/StartGrid.h"
#include "tools/levelgen/ViewFit.h"

namespace {

// How much of the screen, edge to edge, a board may fill.
constexpr double kScreenMargin = 0.95;

// Binary mode keeps line endings as they are on disk, which the byte comparison depends on. An
// empty file succeeds and gives empty text.
bool ReadText(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream contents;
  contents << in.rdbuf();
  text = contents.str();
  return !in.bad();
}

// The line of `text` that holds byte `at`, cut to a readable length around it.
std::string LineAround(const std::string& text, std::size_t at) {
  // Reached when one text is the beginning of the other and the shorter one has no byte at this
  // place.
  if (at >= text.size()) return "<end of file>";
  // Searching from the byte before means a newline at this place counts as the end of its own
  // line. At 0 there is no byte before, and subtracting would wrap around to a search of the whole
  // text.
  const std::size_t newline = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
  const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
  std::size_t end = text.find('\n', at);
  if (end == std::string::npos) end = text.size();
  // The test against 30 keeps the unsigned subtraction from wrapping. The excerpt is at most 60
  // bytes and never crosses into another line.
  const std::size_t from = std::max(start, at > 30 ? at - 30 : 0);
  const std::size_t to = std::min(end, at + 30);
  return text.substr(from, to - from);
}

// Board files hold thousandths, so a written value can be up to 0.0005 away from the computed one;
// this tolerance is just wide enough to accept that.
bool Near(double a, double b) { return std::abs(a - b) < 1e-3; }

// The rules a committed board must keep; the problems found, each naming where.
std::vector<std::string> BoardProblems(const BoardOnFile& board) {
  std::vector<std::string> problems;
  const LevelDesign& design = board.design;
  const int sockets = static_cast<int>(design.socketColor.size());
  const int sets = static_cast<int>(design.sets.size());
  if (sets == 0) problems.push_back("no plug sets");
  // Extra songs are accepted, and so are extra instruments below; only a set left without one is a
  // problem.
  if (board.songs < sets) {
    problems.push_back(std::to_string(board.songs) + " songs for " + std::to_string(sets) + " sets");
  }
  if (board.instruments < sets) {
    problems.push_back(std::to_string(board.instruments) + " instruments for " + std::to_string(sets) + " sets");
  }
  for (int k = 1; k <= sockets; ++k) {
    const GridPoint grid = start_grid::Position(k, design.difficulty);
    const GridPoint at = board.socketPositions[k - 1];
    if (!Near(at.x, grid.x) || !Near(at.z, grid.z)) problems.push_back("Socket" + std::to_string(k) + " is off the start grid");
  }
  // One entry more than there are sockets, so a start socket counted from 1 can be used as the
  // index directly.
  std::vector<int> taken(sockets + 1, 0);
  for (int i = 0; i < sets; ++i) {
    const SetDesign& set = design.sets[i];
    const std::string name = "Set" + board_template::ColorTitle(set.color);
    if (set.color < 1 || set.color > PuzzleState::kMaxColor) problems.push_back(name + " has no plug colour");
    for (std::size_t j = 0; j < set.placement.size(); ++j) {
      const int start = set.placement[j];
      const std::string plug = name + "/Plug" + std::to_string(j + 1);
      if (start < 1 || start > sockets) {
        problems.push_back(plug + " starts on socket " + std::to_string(start) + ", outside 1.." + std::to_string(sockets));
        // The count and the grid lookup below need a socket that exists, so the plug's other
        // checks are skipped.
        continue;
      }
      // Testing for exactly 2 reports a crowded socket once, even when three plugs start there.
      if (++taken[start] == 2) problems.push_back("two plugs start on socket " + std::to_string(start));
      const GridPoint grid = start_grid::Position(start, design.difficulty);
      const GridPoint at = board.plugPositions[i][j];
      if (!Near(at.x, grid.x) || !Near(at.z, grid.z)) problems.push_back(plug + " is not over its start socket");
    }
  }
  return problems;
}

}  // namespace

// Gives an empty string for equal texts, which callers take as the sign of a match. Line and
// column count from 1.
std::string FirstDifference(const std::string& expected, const std::string& found) {
  if (expected == found) return {};
  // Passing both ends makes the search stop at the shorter text, so a cut-off file differs at its
  // own length.
  const auto mismatch = std::mismatch(expected.begin(), expected.end(), found.begin(), found.end());
  const std::size_t at = static_cast<std::size_t>(mismatch.first - expected.begin());
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(expected.begin(), expected.begin() + at, '\n'));
  const std::size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t column = lineStart == std::string::npos || at == 0 ? at + 1 : at - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": expected '" +
         LineAround(expected, at) + "', found '" + LineAround(found, at) + "'";
}

// Stops at the first level that cannot be designed or shown, and levels then holds just the ones
// finished before it. Each level adds its map and then its board to the files.
bool GenerateLevels(std::uint64_t seed, GeneratedLevels& levels, std::string& error) {
  levels = {};
  for (int level = 1; level <= kTotalLevels; ++level) {
    LevelDesign design;
    if (!DesignLevel(RecipeFor(level), seed, design, error)) return false;
    for (const GridPoint& corner : board_template::Outline(design)) {
      if (!view_fit::Shows(corner, design.difficulty, kScreenMargin)) {
        error = "level " + std::to_string(level) + ": the board does not fit the camera";
        return false;
      }
    }
    levels.files.push_back({board_template::MapFilePath(level), board_template::WriteMap(level)});
    levels.files.push_back({board_template::BoardFilePath(level), board_template::WriteBoard(design)});
    // The move comes last because the board text above still needs the design.
    levels.designs.push_back(std::move(design));
  }
  return true;
}

// Files are replaced one at a time. When one fails, those before it stay replaced and those after
// it are untouched.
bool WriteLevelFiles(const std::filesystem::path& root, const std::vector<LevelFile>& files, std::string& error) {
  for (const LevelFile& file : files) {
    const std::filesystem::path path = root / file.path;
    std::error_code failure;
    std::filesystem::create_directories(path.parent_path(), failure);
    if (failure) {
      error = path.parent_path().string() + ": cannot make the folder: " + failure.message();
      return false;
    }
    // The temporary file sits beside its target, so the rename stays inside one folder and the old
    // file remains whole until the new text is complete.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << file.text;
      // Closing before the test flushes the last bytes, so a full disk shows up here and not after
      // the rename.
      out.close();
      if (!out) {
        std::filesystem::remove(temporary, failure);
        error = path.string() + ": cannot be written";
        return false;
      }
    }
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
      std::filesystem::remove(temporary, failure);
      error = path.string() + ": cannot replace the file: " + failure.message();
      return false;
    }
  }
  return true;
}

// Returns true only when no problem was counted. If generation itself fails, there is nothing to
// compare with and no file is read.
bool VerifyLevelFiles(const std::filesystem::path& root, std::uint64_t seed, std::ostream& report) {
  GeneratedLevels fresh;
  std::string error;
  if (!GenerateLevels(seed, fresh, error)) {
    report << "levelgen: " << error << "\n";
    return false;
  }
  int problems = 0;
  const auto problem = [&](const std::filesystem::path& file, const std::string& what) {
    report << (root / file).string() << ": " << what << "\n";
    ++problems;
  };
  for (const LevelFile& file : fresh.files) {
    std::string committed;
    if (!ReadText(root / file.path, committed)) {
      problem(file.path, "missing or unreadable");
      continue;
    }
    const std::string difference = FirstDifference(file.text, committed);
    if (!difference.empty()) problem(file.path, "differs from the generated file at " + difference);
  }

  // Collected separately and added to the report at the end, so the rows are not broken up by
  // problem lines.
  std::ostringstream table;
  table << "level difficulty sets plugs sockets least limitMove states\n";
  for (int level = 1; level <= kTotalLevels; ++level) {
    const std::string path = board_template::BoardFilePath(level);
    std::string text;
    if (!ReadText(root / path, text)) continue;  // already reported above
    BoardOnFile board;
    if (!ReadBoard(text, board, error)) {
      problem(path, error);
      continue;
    }
    for (const std::string& what : BoardProblems(board)) problem(path, what);
    // Built from the file's contents, not from the fresh design, so a board edited by hand is
    // judged as it stands.
    const PuzzleState puzzle = board.design.Puzzle();
    if (!puzzle.Validate().empty()) continue;  // its start sockets are already reported
    if (puzzle.IsSolved()) {
      problem(path, "starts solved");
      continue;
    }
    const PuzzleSolution solution = SolveLeastMoves(puzzle);
    const int least = static_cast<int>(solution.moves.size());
    if (!solution.found) {
      problem(path, "cannot be solved");
    } else if (least > board.design.limitMove) {
      problem(path, "needs " + std::to_string(least) + " moves but allows only limitMove " +
                        std::to_string(board.design.limitMove));
    }
    table << std::setw(5) << level << " " << std::setw(10) << board_template::DifficultyName(board.design.difficulty)
          << " " << std::setw(4) << board.design.sets.size() << " " << std::setw(5) << board.design.Plugs() << " "
          << std::setw(7) << board.design.socketColor.size() << " " << std::setw(5)
          << (solution.found ? std::to_string(least) : "-") << " " << std::setw(9) << board.design.limitMove << " "
          << std::setw(6) << solution.statesExplored << "\n";
  }
  report << table.str();
  if (problems > 0) {
    report << "levelgen: " << problems << " problem" << (problems == 1 ? "" : "s") << " under " << root.string() << "\n";
    return false;
  }
  report << "levelgen: all " << kTotalLevels << " levels under " << root.string() << " match and are solvable\n";
  return true;
}
