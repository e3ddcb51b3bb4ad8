/*
 * Numbers sockets row by row from the left, with the columns of each difficulty centred on x 0.
 */
#include "tools/levelgen/StartGrid.h"

namespace start_grid {

int Columns(int difficulty) {
  if (difficulty == 0) return 3;
  if (difficulty == 1) return 4;
  return 5;
}

int Rows(int sockets, int difficulty) {
  const int n = Columns(difficulty);
  return (sockets + n - 1) / n;
}

GridPoint Position(int p, int difficulty) {
  const int n = Columns(difficulty);
  const int column = (p - 1) % n + 1;
  // Rounds up: with 4 columns, socket 5 gives (5 + 3) / 4 = row 2.
  const int row = (p + n - 1) / n;
  if (difficulty == 0) return {column - 2.0, 0.5, -3.0 - row};
  if (difficulty == 1) return {column - 2.5, 0.5, -2.5 - row};
  return {column - 3.0, 0.5, -2.0 - row};
}

}  // namespace start_grid
