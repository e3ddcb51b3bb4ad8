/*
 * Checks one board template in two stages. The first compares its parts with each other, with the
 * skin counts and with the start grid, and builds a PuzzleState from the plugs' start sockets
 * along the way. The second gives that state to the solver and compares the shortest solution with
 * the board's move limit. It runs only if each plug got a valid start socket of its own, while
 * problems of the other kinds do not hold it back.
 */
#include "tools/assetcheck/BoardCheck.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/scene/EnumNames.h"
#include "game/board/Controller.h"
#include "game/board/Holder.h"
#include "game/board/InstrumentPad.h"
#include "game/board/LevelController.h"
#include "game/board/LightBulb.h"
#include "game/board/Pad.h"
#include "game/board/Plug.h"
#include "game/board/Rope.h"
#include "game/board/SetPlug.h"
#include "game/solver/PuzzleSolver.h"
#include "game/solver/PuzzleState.h"

namespace {

// Sockets and start positions agree to a millimetre.
constexpr float kGridTolerance = 0.001f;

std::string Point(float x, float z) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g)", x, z);
  return text;
}

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// An empty field means the problem concerns the object as a whole, and the place is then given
// without a field name.
void BoardCheck::Problem(const engine::GameObject& object, const std::string& field, const std::string& what) {
  problems_.Add(board_.file, board_.Where(object) + (field.empty() ? "" : ", " + field), what);
}

BoardFacts BoardCheck::Run() {
  BoardFacts facts;
  const engine::GameObject& root = *board_.copy;
  const LevelController* controller = root.GetComponent<LevelController>();
  // Without a LevelController on its root the template is not a board, which is no problem in
  // itself, so the facts go back unfilled.
  if (!controller) return facts;

  // What set-up gathers: active components, depth-first.
  const std::vector<Holder*> holders = root.GetComponentsInChildren<Holder>();
  const std::vector<SetPlug*> sets = root.GetComponentsInChildren<SetPlug>();
  const std::vector<LightBulb*> bulbs = root.GetComponentsInChildren<LightBulb>();
  facts.sets = static_cast<int>(sets.size());
  facts.sockets = static_cast<int>(holders.size());
  facts.instruments = static_cast<int>(bulbs.size());

  if (sets.empty()) Problem(root, "", "the board has no plug set");
  // Each plug set needs a beat of its own; spare beats are accepted.
  if (controller->Songs().size() < sets.size()) {
    Problem(root, "LevelController.songs",
            Count(controller->Songs().size(), "beat", "beats") + " for " + Count(sets.size(), "plug set", "plug sets"));
  }
  if (bulbs.size() < sets.size()) {
    Problem(root, "", Count(bulbs.size(), "instrument", "instruments") + " for " +
                          Count(sets.size(), "plug set", "plug sets"));
  }

  // A plug finds its board on its parent's parent.
  for (const Plug* plug : root.GetComponentsInChildren<Plug>()) {
    const engine::Transform* set = plug->transform().parent();
    // A plug at the top of the tree has no parent, so the pointer is tested before use. The next
    // condition relies on this: it reads set->parent() only when underSet is true.
    const bool underSet = set && set->gameObject().GetComponent<SetPlug>();
    if (!underSet || set->parent() != &root.transform()) {
      Problem(plug->gameObject(), "", "a plug must be a child of its set, and the set a child of the board");
    }
  }

  if (const Pad* pad = root.GetComponentInChildren<Pad>()) {
    if (static_cast<int>(pad->pads.size()) < skins_.board) {
      Problem(pad->gameObject(), "Pad.pads",
              Count(pad->pads.size(), "variant", "variants") + " for " + std::to_string(skins_.board) + " board skins");
    }
  } else {
    Problem(root, "", "the board has no Pad");
  }
  if (!root.GetComponentInChildren<InstrumentPad>()) Problem(root, "", "the board has no InstrumentPad");

  const int difficulty = static_cast<int>(controller->difficulty);
  PuzzleState state;
  // Sockets keep the order in which the holders were gathered. That order is their numbering:
  // socket 1 of a placement is index 0 here.
  for (const Holder* holder : holders) state.socketColor.push_back(static_cast<int>(holder->needColor));
  // Remembers which plug claimed a socket, by its number from 1, so a second claim can name the
  // first owner.
  std::map<int, const engine::GameObject*> startOwner;
  // Turns false as soon as a plug has no usable start socket, since the puzzle state then lacks
  // that plug.
  bool placed = true;
  for (const SetPlug* set : sets) {
    if (set->color == COLOR::NONE) Problem(set->gameObject(), "SetPlug.color", "a plug set needs a colour, not NONE");
    const std::vector<Plug*> plugs = set->gameObject().GetComponentsInChildren<Plug>();
    if (plugs.empty()) Problem(set->gameObject(), "", "the set has no plug");
    if (!set->gameObject().GetComponentInChildren<Rope>()) Problem(set->gameObject(), "", "the set has no Rope");
    // Plug j starts in placement[j], so there must be at least as many entries as plugs; extra
    // entries are not looked at.
    if (set->placement.size() < plugs.size()) {
      Problem(set->gameObject(), "SetPlug.placement",
              Count(set->placement.size(), "start socket", "start sockets") + " for " +
                  Count(plugs.size(), "plug", "plugs"));
      placed = false;
    }
    for (std::size_t j = 0; j < plugs.size(); ++j) {
      const Plug& plug = *plugs[j];
      if (static_cast<int>(plug.plug.size()) < skins_.pattern) {
        Problem(plug.gameObject(), "Plug.plug",
                Count(plug.plug.size(), "mesh variant", "mesh variants") + " for " + std::to_string(skins_.pattern) +
                    " plug skins");
      }
      // The shortage was reported once for the whole set above, so it is not repeated for each
      // plug. The mesh check has already run for this plug.
      if (j >= set->placement.size()) continue;
      const int socket = set->placement[j];
      const std::string field = "SetPlug.placement[" + std::to_string(j) + "]";
      // Placements count from 1: on a board with 12 sockets, 0 and 13 are both rejected.
      if (socket < 1 || socket > static_cast<int>(holders.size())) {
        Problem(set->gameObject(), field,
                "socket " + std::to_string(socket) + " is not on the board (sockets 1 to " +
                    std::to_string(holders.size()) + ")");
        placed = false;
        continue;
      }
      // The first plug keeps the socket. If two plugs name socket 4, the second is reported and
      // left out of the state.
      if (const auto taken = startOwner.find(socket); taken != startOwner.end()) {
        Problem(set->gameObject(), field,
                "socket " + std::to_string(socket) + " is already the start of " + board_.Where(*taken->second));
        placed = false;
        continue;
      }
      startOwner[socket] = &plug.gameObject();
      // The two lists are parallel, entry i of each describing the same plug, so they must grow
      // together. Plugs skipped above add to neither.
      state.plugColor.push_back(static_cast<int>(set->color));
      // From the placement's count from 1 to the state's index from 0.
      state.plugSocket.push_back(socket - 1);
      ++facts.plugs;
    }
  }

  // Every socket sits where a plug starting in it is put: the start grid, in the set's space.
  if (!sets.empty()) {
    // The first set's space stands for the whole board: the grid is placed through this one
    // transform, whichever set a plug belongs to.
    const engine::Transform& space = sets.front()->transform();
    for (std::size_t k = 0; k < holders.size(); ++k) {
      const int number = static_cast<int>(k) + 1;
      // Both points are brought into the root's space, so where the board itself stands does not
      // affect the comparison.
      const engine::Vec3 start = root.transform().InverseTransformPoint(
          space.TransformPoint(Controller::GridPosition(number, difficulty)));
      const engine::Vec3 socket = root.transform().InverseTransformPoint(holders[k]->transform().position());
      // Height is left out; x and z must each agree within the tolerance. A socket at x 1.5 whose
      // grid position is 1.502 is reported, one at 1.5005 passes.
      if (std::fabs(start.x - socket.x) > kGridTolerance || std::fabs(start.z - socket.z) > kGridTolerance) {
        Problem(holders[k]->gameObject(), "",
                "socket " + std::to_string(number) + " is at " + Point(socket.x, socket.z) +
                    " but a plug starting in it is put at " + Point(start.x, start.z) + " (the " +
                    std::string(engine::EnumName(controller->difficulty)) + " start grid)");
      }
    }
  }

  // With a plug missing the solver would judge a different, easier or harder puzzle, so no verdict
  // is given on an incomplete start. A board without plugs has nothing to solve.
  if (!placed || facts.plugs == 0) return facts;
  // Validate describes what is wrong, and an empty text means the state is consistent. It comes
  // before the solver so that the search starts from a valid position.
  if (const std::string inconsistent = state.Validate(); !inconsistent.empty()) {
    Problem(root, "", "the start is inconsistent: " + inconsistent);
    return facts;
  }
  if (state.IsSolved()) {
    Problem(root, "", "the board starts solved: every plug is already in a socket of its colour");
    return facts;
  }
  const PuzzleSolution solution = SolveLeastMoves(state, kSolverStateLimit);
  if (!solution.found) {
    // Tells two failures apart: reaching the state limit leaves the question open, while ending
    // below it means the search ran out of positions without a solution.
    Problem(root, "", solution.statesExplored >= kSolverStateLimit
                          ? "the solver gave up after " + std::to_string(solution.statesExplored) + " positions"
                          : "the board cannot be solved");
    return facts;
  }
  facts.leastMoves = static_cast<int>(solution.moves.size());
  // The limit may equal the fewest moves: with a shortest solution of 12 moves, 12 passes and 11
  // is reported. leastMoves is returned either way.
  if (controller->limitMove < facts.leastMoves) {
    Problem(root, "LevelController.limitMove",
            std::to_string(controller->limitMove) + " moves allowed, but the fewest that solve the board are " +
                std::to_string(facts.leastMoves));
  }
  return facts;
}
