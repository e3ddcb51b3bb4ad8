#pragma once
// How many skins of each kind the game has, as the shop's panels sell them: the free first
// skin plus the ones a panel can sell. Tables indexed by skin number must reach that far.
struct SkinCounts {
  int pattern = 0;  // plug mesh variants
  int wire = 0;     // rope material rows
  int board = 0;    // pad variants and instrument pad materials

  static SkinCounts FromShop();
};
