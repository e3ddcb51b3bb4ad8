// The soak's judgement of memory: the warm-up is left out, and growth after it is seen.
#include <gtest/gtest.h>

#include <vector>

#include "tests/reliability/MemoryTrend.h"

namespace reliability {
namespace {

// `boards` readings: `start` kB, growing by `perBoard` kB, with the first tenth far lower to show
// that a warm-up of that many boards does not count.
std::vector<MemoryReading> Readings(int boards, std::int64_t start, std::int64_t perBoard) {
  std::vector<MemoryReading> readings;
  for (int board = 1; board <= boards; ++board) {
    const std::int64_t warming = board <= boards / 10 ? -20000 : 0;
    readings.push_back({board, start + perBoard * board + warming + (board % 3) * 40});
  }
  return readings;
}

TEST(MemoryTrend, FlatMemoryPastTheWarmUpShowsNoGrowth) {
  const MemoryTrend trend = MemoryTrend::Of(Readings(200, 60000, 0), 20);
  ASSERT_TRUE(trend.enough);
  EXPECT_EQ(trend.warmUp, 20);
  EXPECT_EQ(trend.firstBoard, 21);
  EXPECT_NEAR(trend.GrowthMegabytes(), 0, 0.1);
  EXPECT_NEAR(trend.kbPerBoard, 0, 1);
}

TEST(MemoryTrend, ALeakPerBoardShowsAsGrowthAndTrend) {
  const MemoryTrend trend = MemoryTrend::Of(Readings(1000, 60000, 30), 100);
  ASSERT_TRUE(trend.enough);
  EXPECT_NEAR(trend.kbPerBoard, 30, 1);
  // From about board 150 to about board 950.
  EXPECT_GT(trend.GrowthMegabytes(), 20);
  EXPECT_LT(trend.GrowthMegabytes(), 26);
}

TEST(MemoryTrend, TooFewBoardsPastTheWarmUpCannotBeJudged) {
  EXPECT_FALSE(MemoryTrend::Of(Readings(10, 60000, 0), 5).enough);
  EXPECT_FALSE(MemoryTrend::Of({}, 0).enough);
}

}  // namespace
}  // namespace reliability
