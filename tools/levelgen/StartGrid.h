#pragma once
// Where socket number p (1-based) sits on a board of a difficulty: the start grid the game
// places plugs on. Difficulty values: 0 easy (3 columns), 1 normal (4), anything else hard (5).
struct GridPoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

namespace start_grid {

int Columns(int difficulty);
// Rows needed for `sockets` sockets.
int Rows(int sockets, int difficulty);
// The socket's place on the board, at plug height (y 0.5); sockets themselves sit at y 0.
GridPoint Position(int p, int difficulty);

}  // namespace start_grid
