/*
 * Checks three base services: which log messages are kept and passed on, the bounds and
 * repeatability of random numbers, and how many fixed steps a clock hands out. Log and Random are
 * used through static calls whose state outlasts a test, so the log tests clear the history first
 * and switch echo back on, and the random test seeds before it draws.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

using namespace engine;

TEST(Log, SwitchSilencesInfoAndWarningButNeverErrors) {
  Log::SetEcho(false);
  Log::ClearHistory();
  std::vector<std::string> sunk;
  Log::SetSink([&sunk](const LogMessage& message) { sunk.push_back(message.text); });
  Log::SetVerbose(false);
  Log::Info("quiet info");
  Log::Warning("quiet warning");
  Log::Error("loud error");
  Log::SetVerbose(true);
  Log::Info("spoken info");
  // The sink holds a reference to the local vector, so it is detached before the test returns.
  Log::SetSink(nullptr);
  Log::SetEcho(true);

  EXPECT_FALSE(Log::Contains(LogLevel::Info, "quiet"));
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "quiet"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "loud error"));
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "spoken info"));
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "spoken info")) << "levels are kept apart";
  EXPECT_EQ(sunk, (std::vector<std::string>{"loud error", "spoken info"}));
}

TEST(Log, HistoryIsBounded) {
  Log::SetEcho(false);
  Log::ClearHistory();
  for (std::size_t i = 0; i < Log::HistoryLimit + 10; ++i) Log::Info("line " + std::to_string(i));
  Log::SetEcho(true);
  ASSERT_EQ(Log::History().size(), Log::HistoryLimit);
  EXPECT_EQ(Log::History().back().text, "line " + std::to_string(Log::HistoryLimit + 9));
  EXPECT_EQ(Log::History().front().text, "line 10");
}

TEST(Random, RangesKeepTheirBoundsAndASeedReplays) {
  Random::Seed(7);
  std::map<int, int> seen;
  // About a hundred draws fall on each of the 39 values, so a missing one points to a wrong range
  // rather than bad luck; the fixed seed keeps the outcome the same on each run.
  for (int i = 0; i < 4000; ++i) {
    const int value = Random::Range(1, 40);  // upper bound excluded: 1..39
    ASSERT_GE(value, 1);
    ASSERT_LT(value, 40);
    ++seen[value];
    const float f = Random::Range(-0.5f, 0.5f);
    ASSERT_GE(f, -0.5f);
    // Unlike the integer range, the float range may return its upper bound.
    ASSERT_LE(f, 0.5f);
  }
  EXPECT_EQ(seen.size(), 39u) << "every value of the range turns up";
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower bound";

  Random::Seed(99);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
  Random::Seed(99);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<std::size_t>(i)]);
}

// Each frame adds its scaled length and the loop then takes every step owed. The stalled frame
// counts as 1/3 s, which holds 16 whole steps of 0.02 s with a remainder.
TEST(Clock, FixedStepsFollowScaledGameTime) {
  struct Case {
    float timeScale;
    int frames;
    double frameLength;
    int expectedSteps;
  };
  const std::vector<Case> cases = {
      {1.0f, 60, 1.0 / 60, 50},   // one second owes fifty 0.02 s steps
      {0.5f, 60, 1.0 / 60, 25},
      {0.0f, 60, 1.0 / 60, 0},    // paused: no physics at all
      {1.0f, 1, 2.0, 16},         // a 2 s stall counts as at most 1/3 s of game time
  };
  for (const Case& c : cases) {
    Clock clock;
    clock.SetTimeScale(c.timeScale);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
      clock.BeginFrame(c.frameLength);
      while (clock.TakeFixedStep()) ++steps;
    }
    EXPECT_EQ(steps, c.expectedSteps) << "scale " << c.timeScale << " frames " << c.frames;
    // Real time ignores both scale and cap: the paused case still reaches 1 s and the stall counts
    // its full 2 s.
    EXPECT_NEAR(clock.realTime(), c.frames * c.frameLength, 1e-9);
  }
}
