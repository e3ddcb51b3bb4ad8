/*
 * Turns the live board into a PuzzleState and tells whether the plugs on screen agree with it.
 * Read goes by placementID and not by position, so Settled and PlugOffItsSocket are the checks
 * that look at movement and place. Same compares two such states, which is how MovePlan notices a
 * board it did not expect.
 */
#include "game/autoplay/BoardReader.h"

#include <cmath>
#include <cstdio>

#include "engine/tween/Tweener.h"
#include "game/board/Controller.h"
#include "game/board/Holder.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"

std::optional<PuzzleState> BoardReader::Read(const LevelController& board, std::string* why) {
  auto fail = [&](const std::string& message) {
    if (why) *why = board.gameObject().path() + ": " + message;
    return std::optional<PuzzleState>();
  };
  PuzzleState state;
  for (std::size_t i = 0; i < board.holders.size(); ++i) {
    const Holder* socket = board.holders[i].get();
    // A missing socket ends the read instead of being skipped, since a skip would shift the index
    // of each later one.
    if (!socket) return fail("socket " + std::to_string(i + 1) + " is gone");
    state.socketColor.push_back(static_cast<int>(socket->needColor));
  }
  for (std::size_t i = 0; i < board.plugs.size(); ++i) {
    const Plug* plug = board.plugs[i].get();
    const Controller* drag = plug ? plug->controller.get() : nullptr;
    if (!drag) return fail("plug " + std::to_string(i + 1) + " is gone or has no drag handler");
    state.plugColor.push_back(static_cast<int>(plug->color));
    // placementID counts sockets from 1 and the state counts from 0, so 3 is stored as 2; the
    // range is left to Validate below.
    state.plugSocket.push_back(drag->placementID - 1);
  }
  const std::string problem = state.Validate();
  if (!problem.empty()) return fail(problem);
  return state;
}

bool BoardReader::Settled(const LevelController& board) {
  const engine::Tweener& tweener = engine::Tweener::Main();
  for (const engine::Ref<Plug>& plug : board.plugs) {
    // A lost plug does not hold up settling; Read is where it gets reported.
    if (!plug) continue;
    if (plug->controller && plug->controller->canDrag) return false;
    if (tweener.IsTweening(&plug->transform())) return false;
  }
  return true;
}

std::string BoardReader::PlugOffItsSocket(const LevelController& board) {
  constexpr float kTolerance = 0.01f;  // world units across the board
  for (const engine::Ref<Plug>& plug : board.plugs) {
    const Controller* drag = plug ? plug->controller.get() : nullptr;
    const Holder* socket = drag ? board.Socket(drag->placementID) : nullptr;
    if (!socket) continue;
    const engine::Vec3 at = plug->transform().position();
    const engine::Vec3 home = socket->transform().position();
    // Height is left out: 0.03 along x and 0.04 along z give 0.05, which is over the tolerance.
    const float off = std::hypot(at.x - home.x, at.z - home.z);
    if (off > kTolerance) {
      char text[64];
      std::snprintf(text, sizeof text, "%.2f", off);
      return plug->gameObject().path() + " sits " + text + " away from socket " + std::to_string(drag->placementID);
    }
  }
  return {};
}

bool BoardReader::Same(const PuzzleState& a, const PuzzleState& b) {
  // Plugs are compared by index, so two plugs of one colour that trade sockets, {0, 1} against {1,
  // 0}, make the boards differ.
  return a.socketColor == b.socketColor && a.plugColor == b.plugColor && a.plugSocket == b.plugSocket;
}
