/*
 * Drops the warm-up readings, then measures growth by comparing medians at both ends of the rest
 * and fitting a line through all of it. The readings must come in board order.
 */
#include "tests/reliability/MemoryTrend.h"

#include <algorithm>

namespace reliability {
namespace {

// Takes a copy to sort; the list must not be empty. An even count gives the upper middle value.
std::int64_t Median(std::vector<std::int64_t> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

MemoryTrend MemoryTrend::Of(const std::vector<MemoryReading>& readings, int warmUp) {
  MemoryTrend trend;
  trend.warmUp = warmUp;
  std::vector<MemoryReading> settled;
  for (const MemoryReading& reading : readings) {
    if (reading.board > trend.warmUp) settled.push_back(reading);
  }
  // Six is the least that gives two windows of three without overlap.
  if (settled.size() < 6) return trend;
  trend.enough = true;
  trend.firstBoard = settled.front().board;
  const std::size_t window = std::max<std::size_t>(3, settled.size() / 10);
  std::vector<std::int64_t> first, last;
  for (std::size_t i = 0; i < window; ++i) {
    first.push_back(settled[i].residentKb);
    last.push_back(settled[settled.size() - 1 - i].residentKb);
  }
  trend.beforeKb = Median(first);
  trend.afterKb = Median(last);
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const MemoryReading& reading : settled) {
    const double x = reading.board;
    const double y = static_cast<double>(reading.residentKb);
    n += 1;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  // Zero when all readings share one board, where no slope exists.
  const double spread = n * sxx - sx * sx;
  trend.kbPerBoard = spread > 0 ? (n * sxy - sx * sy) / spread : 0;
  return trend;
}

}  // namespace reliability
