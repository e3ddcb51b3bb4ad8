#pragma once
// The arithmetic of the instrument progress shown on the result and lose screens, for n = the
// game manager's Level when the step runs. mod is the integer remainder, Floor the float
// quotient rounded down (so negative n rounds toward minus infinity).
class InstrumentProgress {
 public:
  InstrumentProgress() = delete;

  static int FloorDiv(int a, int b);
  static int Mod(int a, int b);  // never negative for b > 0
  // ((n - 2) mod 5) * 20, or 80 when (n - 1) mod 5 == 0: the percentage the screen opens at.
  static int OpeningPercent(int n);
  // The fill the screen opens at: OpeningPercent(n) / 100.
  static float OpeningFill(int n);
  // The fill the progress animates to: ((n - 1) mod 5) / 5, or 1 when (n - 1) mod 5 == 0.
  static float TargetFill(int n);
  // The instrument the completed level belongs to, Floor((n - 2) / 5).
  static int OpeningIndex(int n) { return FloorDiv(n - 2, 5); }
  // The instrument of the next level, Floor((n - 1) / 5).
  static int NextIndex(int n) { return FloorDiv(n - 1, 5); }
};
