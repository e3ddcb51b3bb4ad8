#include "game/ui/InstrumentProgress.h"

int InstrumentProgress::FloorDiv(int a, int b) {
  const int quotient = a / b;
  // C++ division truncates toward zero; step down once when the signs differ and it was inexact.
  return (a % b != 0 && ((a < 0) != (b < 0))) ? quotient - 1 : quotient;
}

int InstrumentProgress::Mod(int a, int b) {
  const int rest = a % b;
  return rest < 0 ? rest + b : rest;
}

int InstrumentProgress::OpeningPercent(int n) { return Mod(n - 1, 5) == 0 ? 80 : Mod(n - 2, 5) * 20; }

float InstrumentProgress::OpeningFill(int n) { return static_cast<float>(OpeningPercent(n)) / 100.0f; }

float InstrumentProgress::TargetFill(int n) {
  const int step = Mod(n - 1, 5);
  return step == 0 ? 1.0f : static_cast<float>(step) / 5.0f;
}
