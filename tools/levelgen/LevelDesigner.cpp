#include "tools/levelgen/LevelDesigner.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/solver/PuzzleSolver.h"
#include "tools/levelgen/LevelRandom.h"

namespace {

constexpr int kAttempts = 40000;
constexpr int kAttemptsPerLayout = 400;
// A start the solver cannot settle quickly is not one a player would enjoy either.
constexpr long kStatesPerAttempt = 20000;

// Every level draws from its own stream, so changing one level's recipe leaves the others be.
std::uint64_t LevelSeed(std::uint64_t seed, int level) {
  LevelRandom mixer(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(level)));
  return mixer.Next();
}

bool AnySetConnected(const LevelDesign& design) {
  for (const SetDesign& set : design.sets) {
    const bool connected = std::all_of(set.placement.begin(), set.placement.end(),
                                       [&](int socket) { return design.socketColor[socket - 1] == set.color; });
    if (connected) return true;
  }
  return false;
}

// A fresh choice of colours and of where each socket colour sits.
void DealSockets(const LevelRecipe& recipe, LevelRandom& random, LevelDesign& design) {
  std::vector<int> colors = {1, 2, 3, 4, 5, 6, 7, 8};
  random.Shuffle(colors);
  design.sets.clear();
  design.socketColor.clear();
  for (std::size_t i = 0; i < recipe.setSizes.size(); ++i) {
    SetDesign set;
    set.color = colors[i];
    set.placement.assign(recipe.setSizes[i], 0);
    design.sets.push_back(set);
    design.socketColor.insert(design.socketColor.end(), recipe.setSizes[i], set.color);
  }
  design.socketColor.insert(design.socketColor.end(), recipe.parking, 0);
  random.Shuffle(design.socketColor);
}

// Splits the sets into tangles of at least two sets; the plugs of a tangle are shuffled over
// that tangle's sockets only, so each tangle tends to need its own parking move.
void DealPlugs(LevelRandom& random, LevelDesign& design) {
  const int setCount = static_cast<int>(design.sets.size());
  const int tangles = 1 + random.Below(std::max(1, setCount / 2));
  std::vector<int> order(setCount);
  for (int i = 0; i < setCount; ++i) order[i] = i;
  random.Shuffle(order);
  std::vector<int> tangleOf(setCount);
  for (int i = 0; i < setCount; ++i) tangleOf[order[i]] = std::min(i / 2, tangles - 1);

  for (int tangle = 0; tangle < tangles; ++tangle) {
    std::vector<int> sockets;  // 1-based
    for (int s = 0; s < static_cast<int>(design.socketColor.size()); ++s) {
      for (int set = 0; set < setCount; ++set) {
        if (tangleOf[set] == tangle && design.sets[set].color == design.socketColor[s]) sockets.push_back(s + 1);
      }
    }
    random.Shuffle(sockets);
    std::vector<int*> starts;  // the tangle's plugs, each with the colour it must not start on
    std::vector<int> colors;
    for (int set = 0; set < setCount; ++set) {
      if (tangleOf[set] != tangle) continue;
      for (int& start : design.sets[set].placement) {
        start = sockets[starts.size()];
        starts.push_back(&start);
        colors.push_back(design.sets[set].color);
      }
    }
    // Mostly every plug of the tangle starts away from home: swap each plug that landed on
    // its own colour with one whose socket suits neither of them.
    if (random.Below(4) == 0) continue;
    const int count = static_cast<int>(starts.size());
    const auto home = [&](int plug, int socket) { return design.socketColor[socket - 1] == colors[plug]; };
    for (int plug = 0; plug < count; ++plug) {
      if (!home(plug, *starts[plug])) continue;
      const int first = random.Below(count);
      for (int step = 0; step < count; ++step) {
        const int other = (first + step) % count;
        if (!home(plug, *starts[other]) && !home(other, *starts[plug])) {
          std::swap(*starts[plug], *starts[other]);
          break;
        }
      }
    }
  }

  // Now and then one plug starts on a parking space instead, leaving a coloured socket free.
  std::vector<int> parking;
  for (int s = 0; s < static_cast<int>(design.socketColor.size()); ++s) {
    if (design.socketColor[s] == 0) parking.push_back(s + 1);
  }
  if (!parking.empty() && random.Below(4) == 0) {
    SetDesign& set = design.sets[random.Below(setCount)];
    set.placement[random.Below(static_cast<int>(set.placement.size()))] =
        parking[random.Below(static_cast<int>(parking.size()))];
  }
}

}  // namespace

bool DesignLevel(const LevelRecipe& recipe, std::uint64_t seed, LevelDesign& design, std::string& error) {
  if (recipe.level < 1 || recipe.setSizes.size() < 2) {
    error = "level " + std::to_string(recipe.level) + " has no recipe";
    return false;
  }
  LevelRandom random(LevelSeed(seed, recipe.level));
  design = {};
  design.level = recipe.level;
  design.difficulty = recipe.difficulty;
  design.leastMoves = recipe.leastMoves;
  design.limitMove = recipe.LimitMove();
  design.song = (recipe.level - 1) % LevelDesign::kSongs + 1;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt % kAttemptsPerLayout == 0) DealSockets(recipe, random, design);
    DealPlugs(random, design);
    const PuzzleState puzzle = design.Puzzle();
    if (puzzle.IsSolved() || AnySetConnected(design)) continue;
    if (LeastMovesLowerBound(puzzle) > recipe.leastMoves) continue;
    const PuzzleSolution solution = SolveLeastMoves(puzzle, kStatesPerAttempt);
    if (solution.found && static_cast<int>(solution.moves.size()) == recipe.leastMoves) return true;
  }
  error = "level " + std::to_string(recipe.level) + ": no start found that takes exactly " +
          std::to_string(recipe.leastMoves) + " moves";
  return false;
}
