#pragma once
// A board as the solver sees it: which plug sits in which socket. Colours are COLOR values
// (0 = NONE, 1..8 the set colours); a NONE socket is a parking space no set plug matches.
// Indices are 0-based: sockets in the board's holders order, plugs in its plugs order.
#include <string>
#include <vector>

struct PuzzleMove {
  int plug = 0;
  int socket = 0;
  friend bool operator==(const PuzzleMove&, const PuzzleMove&) = default;
};

struct PuzzleState {
  static constexpr int kMaxColor = 8;  // the highest COLOR value

  std::vector<int> socketColor;  // needColor of each socket
  std::vector<int> plugColor;    // colour of each plug
  std::vector<int> plugSocket;   // the socket each plug sits in

  // Every plug sits in a socket of its own colour (a board without plugs is solved).
  bool IsSolved() const;
  // No plug sits in `socket` (false for an index outside the board).
  bool IsFree(int socket) const;
  // The plug in `socket`, or -1 when it is free or outside the board.
  int PlugIn(int socket) const;
  // Plugs not in a socket of their colour.
  int MisplacedCount() const;
  // The move names a plug and a free socket of this board.
  bool CanMove(PuzzleMove move) const;
  // The state after moving that plug to that free socket; a move CanMove refuses changes nothing.
  PuzzleState With(PuzzleMove move) const;
  // Empty when the state is consistent; otherwise what is wrong and where.
  std::string Validate() const;
};
