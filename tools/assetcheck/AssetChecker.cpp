/*
 * Runs the separate checks over one content root in sequence, and lets them add what they find to
 * a single problem list while the counts go into a summary. Templates and the scene are loaded
 * first, because the later checks work on those loaded trees. Board checks come last and are
 * combined with the scene's game manager for a rule that needs both. The list belongs to the
 * checker and is not cleared between runs, so a second Run on the same object adds to the first
 * one's problems.
 */
#include "tools/assetcheck/AssetChecker.h"

#include <system_error>

#include "engine/scene/FieldRegistry.h"
#include "game/board/LevelController.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "tools/assetcheck/BoardCheck.h"
#include "tools/assetcheck/CodePathCheck.h"
#include "tools/assetcheck/ComponentRules.h"
#include "tools/assetcheck/ContentRoot.h"
#include "tools/assetcheck/MapCheck.h"
#include "tools/assetcheck/NullFieldCheck.h"
#include "tools/assetcheck/SceneCheck.h"
#include "tools/assetcheck/SkinCounts.h"
#include "tools/assetcheck/TemplateShelf.h"

// The initialiser of a local static runs once per process, so further calls, from other checkers
// or from tests, do not register the types again.
void AssetChecker::RegisterComponents() {
  static const bool registered = [] {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    return true;
  }();
  (void)registered;
}

CheckSummary AssetChecker::Run() {
  RegisterComponents();
  CheckSummary summary;
  std::error_code ec;
  // With an error code the query returns false instead of throwing. A bad root therefore becomes
  // one ordinary problem and a summary of zeros.
  if (!std::filesystem::is_directory(root_, ec)) {
    problems_.Add(root_.string(), "", "the content root is not a folder");
    return summary;
  }
  ContentRoot root(root_);
  const SkinCounts skins = SkinCounts::FromShop();

  TemplateShelf shelf(root, problems_);
  shelf.LoadAll();
  summary.templates = static_cast<int>(shelf.all().size());
  SceneCheck scene(root, problems_);
  scene.Load();

  ComponentRules rules(skins, options_.labelSprites, problems_);
  // Templates and scene trees go through the same two checks, so a rule on components holds
  // wherever the component is placed.
  for (const auto& tree : shelf.all()) {
    NullFieldCheck::Run(*tree, problems_);
    rules.Run(*tree);
  }
  for (const CheckedTree& tree : scene.trees()) {
    NullFieldCheck::Run(tree, problems_);
    rules.Run(tree);
  }

  MapCheck maps(root, shelf, problems_);
  maps.Run();
  summary.maps = maps.mapsRead();

  CodePathCheck asked(root, shelf, problems_);
  asked.Run();
  summary.screens = asked.screensFound();
  summary.clips = asked.clipsLoaded();

  // May be null, which is why the instrument rule below tests it first.
  const GameManager* game = scene.game();
  for (const auto& tree : shelf.all()) {
    // A template counts as a board when its root object carries a LevelController; the others have
    // nothing for BoardCheck to look at.
    if (!tree->copy->GetComponent<LevelController>()) continue;
    const BoardFacts facts = BoardCheck(*tree, skins, problems_).Run();
    ++summary.boards;
    // BoardCheck sets leastMoves once the solver has found a solution, so a board whose move limit
    // is too low still counts as solved here.
    if (facts.leastMoves >= 0) ++summary.solvedBoards;
    // In editor mode set-up swaps every instrument for the one the game manager lists for it.
    if (game && game->isEditor && facts.instruments > static_cast<int>(game->instrumentType.size())) {
      problems_.Add(SceneCheck::SceneFile(), "GameManager.instrumentType",
                    std::to_string(game->instrumentType.size()) + " entries in editor mode, but " + tree->file +
                        " has " + std::to_string(facts.instruments) + " instruments");
    }
  }
  return summary;
}

namespace {

// Zero takes the plural: "0 maps", "1 map", "2 maps".
std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string AssetChecker::SummaryLine(const CheckSummary& summary, const ProblemList& problems) {
  const std::string counts =
      Counted(summary.maps, "map", "maps") + ", " + Counted(summary.templates, "template", "templates") + ", " +
      Counted(summary.boards, "board", "boards") + ", " + Counted(summary.screens, "screen", "screens") + ", " +
      Counted(summary.clips, "sound effect", "sound effects");
  if (problems.empty()) return "assetcheck: no problems (" + counts + ")";
  return "assetcheck: " + Counted(problems.size(), "problem", "problems") + " in " +
         Counted(problems.fileCount(), "file", "files") + " (" + counts + ")";
}
