#pragma once
// How a run's memory went, from one reading per board: past a warm-up, the median of the first
// tenth of the readings against that of the last tenth, and the least-squares trend per board.
#include <cstdint>
#include <vector>

namespace reliability {

struct MemoryReading {
  int board = 0;
  std::int64_t residentKb = 0;
};

struct MemoryTrend {
  bool enough = false;       // at least six readings past the warm-up
  int warmUp = 0;            // boards left out at the start
  int firstBoard = 0;        // the first board judged
  std::int64_t beforeKb = 0;
  std::int64_t afterKb = 0;
  double kbPerBoard = 0;

  double GrowthMegabytes() const { return static_cast<double>(afterKb - beforeKb) / 1024.0; }

  // The readings of boards up to `warmUp` are left out.
  static MemoryTrend Of(const std::vector<MemoryReading>& readings, int warmUp);
};

}  // namespace reliability
