/*
 * Counts a design's plugs and flattens its sets into the solver's parallel lists, one colour and
 * one socket per plug.
 */
#include "tools/levelgen/LevelDesign.h"

int LevelDesign::Plugs() const {
  int plugs = 0;
  for (const SetDesign& set : sets) plugs += static_cast<int>(set.placement.size());
  return plugs;
}

PuzzleState LevelDesign::Puzzle() const {
  PuzzleState state;
  state.socketColor = socketColor;
  for (const SetDesign& set : sets) {
    for (int socket : set.placement) {
      state.plugColor.push_back(set.color);
      // The design counts sockets from 1, the solver from 0.
      state.plugSocket.push_back(socket - 1);
    }
  }
  return state;
}
