#include "game/solver/PuzzleSolver.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>

// A* over boards written as one byte per socket: 0 for a free socket, colour + 1 for the
// colour of the plug in it. That form forgets which plug of a colour is where, so every
// arrangement of interchangeable plugs is searched once.
//
// The estimate of moves still needed never overshoots, so the first solved board taken from
// the queue is reached in the least moves:
//   - every plug outside a socket of its colour moves at least once (its last move home);
//   - draw each such plug as an edge between the colour its socket wants and its own colour.
//     In a group of colours joined by edges where no free socket wants any of the group's
//     colours, the first plug to leave one of the group's sockets cannot go home (no socket of
//     its colour is free), so that move is one more than the count above. Groups are disjoint,
//     so each adds its own extra move.
namespace {

using Board = std::string;
constexpr int kColors = PuzzleState::kMaxColor + 1;

class ColorGroups {
 public:
  ColorGroups() {
    for (int color = 0; color < kColors; ++color) parent_[color] = color;
  }
  int Root(int color) {
    while (parent_[color] != color) color = parent_[color] = parent_[parent_[color]];
    return color;
  }
  void Join(int a, int b) { parent_[Root(a)] = Root(b); }

 private:
  std::array<int, kColors> parent_{};
};

// The estimate described above for `board` on sockets that want `wanted`.
int BoardEstimate(const Board& board, const std::vector<int>& wanted) {
  int misplaced = 0;
  ColorGroups groups;
  std::array<bool, kColors> inGroup{};
  std::array<bool, kColors> freeWanted{};
  for (std::size_t socket = 0; socket < board.size(); ++socket) {
    const int want = wanted[socket];
    if (board[socket] == 0) {
      freeWanted[want] = true;
      continue;
    }
    const int color = board[socket] - 1;
    if (color == want) continue;
    ++misplaced;
    groups.Join(want, color);
    inGroup[want] = inGroup[color] = true;
  }
  std::array<bool, kColors> reachable{};  // by group root: some free socket wants one of its colours
  for (int color = 0; color < kColors; ++color) {
    if (inGroup[color] && freeWanted[color]) reachable[groups.Root(color)] = true;
  }
  int stuck = 0;
  for (int color = 0; color < kColors; ++color) {
    if (inGroup[color] && groups.Root(color) == color && !reachable[color]) ++stuck;
  }
  return misplaced + stuck;
}

Board BoardOf(const PuzzleState& state) {
  Board board(state.socketColor.size(), 0);
  for (std::size_t plug = 0; plug < state.plugSocket.size(); ++plug) {
    board[state.plugSocket[plug]] = static_cast<char>(state.plugColor[plug] + 1);
  }
  return board;
}

class Search {
 public:
  Search(const PuzzleState& start, long stateLimit) : want_(start.socketColor), limit_(stateLimit) {
    Add(BoardOf(start), -1, 0, 0, 0);
  }

  // The index of the solved board reached first, or -1 when the search gave up or ran dry.
  int Run() {
    while (!open_.empty()) {
      const Open top = open_.top();
      open_.pop();
      Node& node = nodes_[top.node];
      if (top.moves > node.moves) continue;  // reached again in fewer moves since it was queued
      if (Estimate(node.board) == 0) return top.node;
      if (++explored_ > limit_) return -1;
      Expand(top.node);
    }
    return -1;
  }

  long explored() const { return explored_; }

  // Socket-to-socket moves from the start to `node`, in order.
  std::vector<std::pair<int, int>> PathTo(int node) const {
    std::vector<std::pair<int, int>> path;
    for (int at = node; nodes_[at].parent >= 0; at = nodes_[at].parent) {
      path.emplace_back(nodes_[at].from, nodes_[at].to);
    }
    std::reverse(path.begin(), path.end());
    return path;
  }

 private:
  struct Node {
    Board board;
    int parent;
    int from;
    int to;
    int moves;
  };
  struct Open {
    int estimate;  // moves so far + moves still needed
    int moves;
    int node;
    // The queue puts the least estimate first and, among equals, the board furthest along;
    // the earliest board found breaks the last ties, so every library gives the same moves.
    bool operator<(const Open& other) const {
      if (estimate != other.estimate) return estimate > other.estimate;
      if (moves != other.moves) return moves < other.moves;
      return node > other.node;
    }
  };

  int Estimate(const Board& board) const { return BoardEstimate(board, want_); }

  void Add(Board board, int parent, int from, int to, int moves) {
    const auto found = index_.find(board);
    if (found != index_.end()) {
      Node& known = nodes_[found->second];
      if (known.moves <= moves) return;
      known = {std::move(board), parent, from, to, moves};
      open_.push({moves + Estimate(known.board), moves, found->second});
      return;
    }
    const int id = static_cast<int>(nodes_.size());
    const int estimate = moves + Estimate(board);
    index_.emplace(board, id);
    nodes_.push_back({std::move(board), parent, from, to, moves});
    open_.push({estimate, moves, id});
  }

  void Expand(int id) {
    const Board board = nodes_[id].board;  // a copy: Add may grow nodes_
    const int moves = nodes_[id].moves + 1;
    for (std::size_t from = 0; from < board.size(); ++from) {
      if (board[from] == 0) continue;
      for (std::size_t to = 0; to < board.size(); ++to) {
        if (board[to] != 0) continue;
        Board next = board;
        std::swap(next[from], next[to]);
        Add(std::move(next), id, static_cast<int>(from), static_cast<int>(to), moves);
      }
    }
  }

  std::vector<int> want_;
  long limit_;
  long explored_ = 0;
  std::vector<Node> nodes_;
  std::unordered_map<Board, int> index_;
  std::priority_queue<Open> open_;
};

// Enough sockets of every plug colour, and room to move when anything is out of place.
bool CanBeSolved(const PuzzleState& start) {
  std::array<int, PuzzleState::kMaxColor + 1> sockets{};
  std::array<int, PuzzleState::kMaxColor + 1> plugs{};
  for (int color : start.socketColor) ++sockets[color];
  for (int color : start.plugColor) ++plugs[color];
  for (std::size_t color = 0; color < sockets.size(); ++color) {
    if (plugs[color] > sockets[color]) return false;
  }
  return start.IsSolved() || start.plugSocket.size() < start.socketColor.size();
}

}  // namespace

PuzzleSolution SolveLeastMoves(const PuzzleState& start, long stateLimit) {
  PuzzleSolution solution;
  if (!start.Validate().empty() || !CanBeSolved(start)) return solution;
  Search search(start, stateLimit);
  const int solved = search.Run();
  solution.statesExplored = search.explored();
  if (solved < 0) return solution;
  // Name the plug that sits in each move's socket, following the real plugs along.
  PuzzleState at = start;
  for (const auto& [from, to] : search.PathTo(solved)) {
    const PuzzleMove move{at.PlugIn(from), to};
    solution.moves.push_back(move);
    at = at.With(move);
  }
  solution.found = true;
  return solution;
}

int LeastMovesLowerBound(const PuzzleState& state) {
  if (!state.Validate().empty()) return 0;
  return BoardEstimate(BoardOf(state), state.socketColor);
}
