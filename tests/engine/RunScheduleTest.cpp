// How long a run goes on, the same in every front-end: a driver's steps, one per gap between
// frames, then --frames more only when it went well; a frame budget; the game quitting; and the
// platform stopping a run with a driver still under way, which then reports it was cut short.
#include <gtest/gtest.h>

#include <optional>

#include "engine/app/FrameDriver.h"
#include "engine/app/RunSchedule.h"
#include "tests/engine/TestApp.h"

namespace {

// Wants `steps` frames, sees the frame count at each of its steps, then finishes with `status`.
class CountingDriver final : public engine::FrameDriver {
 public:
  CountingDriver(engine::HeadlessApp& app, int steps, int status) : app_(app), steps_(steps), status_(status) {}
  bool Step() override {
    framesSeen.push_back(app_.clock().frameCount());
    return static_cast<int>(framesSeen.size()) <= steps_;
  }
  int Finish() override {
    ++finished;
    cutShort = static_cast<int>(framesSeen.size()) <= steps_;
    return cutShort ? 1 : status_;
  }

  std::vector<std::uint64_t> framesSeen;
  int finished = 0;
  bool cutShort = false;

 private:
  engine::HeadlessApp& app_;
  int steps_;
  int status_;
};

// Runs frames as a front-end does; stops the schedule from outside after `stopAfter` frames.
long RunFrames(engine::HeadlessApp& app, engine::RunSchedule& schedule, std::optional<long> stopAfter = {}) {
  long frames = 0;
  while (schedule.NextFrame()) {
    app.AdvanceFrame();
    if (stopAfter && ++frames == *stopAfter) schedule.Stop();
  }
  return schedule.framesRun();
}

TEST(RunSchedule, ADriverStepsInEveryGapThenTheFramesAfterItOnlyWhenItWentWell) {
  struct Case {
    const char* name;
    int status;
    std::optional<long> frames;
    long expectedFrames;
  };
  const Case cases[] = {
      {"done, no frames after", 0, std::nullopt, 3},
      {"done, two frames after", 0, 2, 5},
      {"failed: nothing after", 1, 2, 3},
  };
  for (const Case& c : cases) {
    auto app = testing_support::MakeApp("run-schedule-driver");
    CountingDriver driver(*app, 3, c.status);
    engine::RunSchedule schedule(*app, &driver, c.frames);
    EXPECT_EQ(RunFrames(*app, schedule), c.expectedFrames) << c.name;
    EXPECT_EQ(app->clock().frameCount(), static_cast<std::uint64_t>(c.expectedFrames)) << c.name;
    // One step before each of its frames, each seeing the game as the last frame left it.
    EXPECT_EQ(driver.framesSeen, (std::vector<std::uint64_t>{0, 1, 2, 3})) << c.name;
    EXPECT_EQ(driver.finished, 1) << c.name;
    EXPECT_EQ(schedule.status(), c.status) << c.name;
    EXPECT_TRUE(schedule.over()) << c.name;
  }
}

TEST(RunSchedule, ABudgetRunsItsFramesAndTheGameQuittingEndsTheRun) {
  auto app = testing_support::MakeApp("run-schedule-budget");
  engine::RunSchedule budget(*app, nullptr, 4);
  EXPECT_TRUE(budget.bounded());
  EXPECT_EQ(RunFrames(*app, budget), 4);
  EXPECT_EQ(budget.status(), 0);

  engine::RunSchedule open(*app, nullptr, std::nullopt);
  EXPECT_FALSE(open.bounded());
  ASSERT_TRUE(open.NextFrame());
  app->AdvanceFrame();
  app->Quit();
  EXPECT_FALSE(open.NextFrame());
  EXPECT_EQ(open.framesRun(), 1);
}

TEST(RunSchedule, StoppedFromOutsideADriverUnderWayFinishesAndReportsIt) {
  auto app = testing_support::MakeApp("run-schedule-stop");
  CountingDriver driver(*app, 100, 0);
  engine::RunSchedule schedule(*app, &driver, 50);
  EXPECT_EQ(RunFrames(*app, schedule, 10), 10);
  EXPECT_EQ(driver.finished, 1);
  EXPECT_TRUE(driver.cutShort);
  EXPECT_EQ(schedule.status(), 1);
  EXPECT_FALSE(schedule.NextFrame());
  schedule.Stop();
  EXPECT_EQ(driver.finished, 1) << "a driver finishes once";
}

}  // namespace
