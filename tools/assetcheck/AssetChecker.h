#pragma once
// Checks a whole content root: the maps, every template (loaded, copied, every reference it
// needs set), every board (invariants and solvable within its move limit), the paths the
// game's code asks for (screens, sound effects, particle effects, instruments, the scene) and
// the tables indexed by colour, skin or level.
#include <filesystem>
#include <string>

#include "tools/assetcheck/ProblemList.h"

struct CheckSummary {
  int maps = 0;
  int templates = 0;
  int boards = 0;
  int solvedBoards = 0;
  int clips = 0;
  int screens = 0;
};

struct CheckOptions {
  // Labels must have the sprite sheets of their inline sprites (the reward labels' coin).
  // Content made without art, as the test fixtures are, switches this off.
  bool labelSprites = true;
};

class AssetChecker {
 public:
  explicit AssetChecker(std::filesystem::path root, CheckOptions options = {})
      : root_(std::move(root)), options_(options) {}

  // Runs every check; the problems are in problems().
  CheckSummary Run();
  const ProblemList& problems() const { return problems_; }

  // "assetcheck: 3 problems in 2 files (40 maps, 61 templates, 40 boards, 15 clips)"
  static std::string SummaryLine(const CheckSummary& summary, const ProblemList& problems);
  // Registers the engine's and the game's component types (once).
  static void RegisterComponents();

 private:
  std::filesystem::path root_;
  CheckOptions options_;
  ProblemList problems_;
};
