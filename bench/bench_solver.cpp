// Cost of the puzzle solver on the campaign boards (the goal: every board in milliseconds,
// since the built-in player and the level checker solve boards as they go): the first, a
// middle and the last level, and all forty in a row. Boards are dealt in memory from the
// default seed, exactly as the committed ones were.
#include <memory>
#include <vector>

#include "bench/BenchScenario.h"
#include "game/solver/PuzzleSolver.h"
#include "tools/levelgen/LevelDesigner.h"
#include "tools/levelgen/LevelRecipe.h"

namespace {

std::vector<PuzzleState> Boards(int first, int last) {
  std::vector<PuzzleState> boards;
  for (int level = first; level <= last; ++level) {
    LevelDesign design;
    std::string error;
    if (DesignLevel(RecipeFor(level), kDefaultLevelSeed, design, error)) boards.push_back(design.Puzzle());
  }
  return boards;
}

bench::Scenario SolveScenario(int first, int last) {
  return [first, last] {
    auto boards = std::make_shared<std::vector<PuzzleState>>(Boards(first, last));
    return std::function<void()>([boards] {
      for (const PuzzleState& board : *boards) benchmark::DoNotOptimize(SolveLeastMoves(board));
    });
  };
}

void BM_SolveLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  std::function<void()> solve = SolveScenario(level, level)();
  for (auto _ : state) solve();
}
BENCHMARK(BM_SolveLevel)->ArgName("level")->Arg(1)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_SolveCampaign(benchmark::State& state) {
  std::function<void()> solve = SolveScenario(1, kTotalLevels)();
  for (auto _ : state) solve();
}
BENCHMARK(BM_SolveCampaign)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunUnderCallgrindOrBenchmark(argc, argv, {
      {"solve_level1", SolveScenario(1, 1)},
      {"solve_level40", SolveScenario(40, 40)},
      {"solve_campaign", SolveScenario(1, kTotalLevels)},
  });
}
