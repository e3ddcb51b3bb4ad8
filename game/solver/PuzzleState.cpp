/*
 * Answers questions about a board held as index vectors and builds the board that follows a move.
 * Occupancy is stored only from plug to socket, so finding who sits in a socket is a linear scan,
 * and the free test and the move test rest on it. The queries put up with bad indices, while
 * Validate is what reports them.
 */
#include "game/solver/PuzzleState.h"

#include <cstddef>

namespace {

bool InRange(int value, std::size_t size) { return value >= 0 && static_cast<std::size_t>(value) < size; }

}  // namespace

bool PuzzleState::IsSolved() const { return MisplacedCount() == 0; }

bool PuzzleState::IsFree(int socket) const {
  return InRange(socket, socketColor.size()) && PlugIn(socket) < 0;
}

int PuzzleState::PlugIn(int socket) const {
  for (std::size_t plug = 0; plug < plugSocket.size(); ++plug) {
    // If two plugs claim the socket, the lower index is returned.
    if (plugSocket[plug] == socket) return static_cast<int>(plug);
  }
  return -1;
}

int PuzzleState::MisplacedCount() const {
  int misplaced = 0;
  for (std::size_t plug = 0; plug < plugSocket.size() && plug < plugColor.size(); ++plug) {
    const int socket = plugSocket[plug];
    // The range test runs first, so a plug at socket -1 counts as misplaced without indexing the
    // colours.
    if (!InRange(socket, socketColor.size()) || socketColor[socket] != plugColor[plug]) ++misplaced;
  }
  return misplaced;
}

bool PuzzleState::CanMove(PuzzleMove move) const {
  // A plug's own socket is occupied, so moving it to where it already sits is refused.
  return InRange(move.plug, plugSocket.size()) && IsFree(move.socket);
}

PuzzleState PuzzleState::With(PuzzleMove move) const {
  PuzzleState next = *this;
  if (CanMove(move)) next.plugSocket[move.plug] = move.socket;
  return next;
}

std::string PuzzleState::Validate() const {
  // Checked first because the plug loop below indexes plugColor with positions bounded by
  // plugSocket's size.
  if (plugColor.size() != plugSocket.size()) {
    return "plugColor has " + std::to_string(plugColor.size()) + " entries but plugSocket has " +
           std::to_string(plugSocket.size());
  }
  for (std::size_t socket = 0; socket < socketColor.size(); ++socket) {
    if (socketColor[socket] < 0 || socketColor[socket] > kMaxColor) {
      return "socket " + std::to_string(socket) + " wants colour " + std::to_string(socketColor[socket]) +
             ", outside 0.." + std::to_string(kMaxColor);
    }
  }
  std::vector<int> holder(socketColor.size(), -1);
  for (std::size_t plug = 0; plug < plugSocket.size(); ++plug) {
    if (plugColor[plug] < 0 || plugColor[plug] > kMaxColor) {
      return "plug " + std::to_string(plug) + " has colour " + std::to_string(plugColor[plug]) + ", outside 0.." +
             std::to_string(kMaxColor);
    }
    const int socket = plugSocket[plug];
    if (!InRange(socket, socketColor.size())) {
      return "plug " + std::to_string(plug) + " sits in socket " + std::to_string(socket) + ", outside 0.." +
             std::to_string(static_cast<int>(socketColor.size()) - 1);
    }
    if (holder[socket] >= 0) {
      return "plugs " + std::to_string(holder[socket]) + " and " + std::to_string(plug) + " both sit in socket " +
             std::to_string(socket);
    }
    // Remembers who came first: plugSocket {2, 0, 2} reports plugs 0 and 2 in socket 2.
    holder[socket] = static_cast<int>(plug);
  }
  return {};
}
