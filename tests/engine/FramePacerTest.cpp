// A window's frames on the wall clock: each as long as the time since the last began, the next
// one due a frame step after the last was (a late frame owes no catch-up), reproducible runs on
// exact steps, and the frame after a pause one step long.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/desktop/FramePacer.h"

namespace {

using engine::FramePacer;
using std::chrono::milliseconds;

constexpr double kStep = 1.0 / 60;

TEST(FramePacer, FramesLastAsLongAsTheWallClockSaysAndTheNextIsDueAStepLater) {
  FramePacer pacer;
  const FramePacer::Clock::time_point start{};
  EXPECT_DOUBLE_EQ(pacer.BeginFrame(60, false, start), kStep) << "the first frame is one step long";
  EXPECT_EQ(pacer.Remaining(start + milliseconds(5)), std::chrono::duration_cast<FramePacer::Clock::duration>(
                                                          std::chrono::duration<double>(kStep)) -
                                                          milliseconds(5));
  EXPECT_EQ(pacer.Remaining(start + milliseconds(17)), FramePacer::Clock::duration::zero());

  EXPECT_NEAR(pacer.BeginFrame(60, false, start + milliseconds(17)), 0.017, 1e-9);
  // Due a step after the last was due, not after it began: the small lateness is not carried.
  const auto due = start + 2 * std::chrono::duration_cast<FramePacer::Clock::duration>(
                                   std::chrono::duration<double>(kStep));
  EXPECT_EQ(pacer.Remaining(start + milliseconds(20)), due - (start + milliseconds(20)));

  // A stall: the frame after it is as long as the stall (the game's clock clamps it), and the
  // frames after that are due a step apart from it rather than hurrying to catch up.
  EXPECT_NEAR(pacer.BeginFrame(60, false, start + milliseconds(517)), 0.5, 1e-9);
  EXPECT_EQ(pacer.Remaining(start + milliseconds(518)),
            std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(kStep)) -
                milliseconds(1));
}

TEST(FramePacer, HonoursTheTargetFrameRate) {
  FramePacer pacer;
  const FramePacer::Clock::time_point start{};
  pacer.BeginFrame(30, false, start);
  EXPECT_GT(pacer.Remaining(start + milliseconds(20)), milliseconds(13));
  EXPECT_NEAR(pacer.BeginFrame(30, true, start + milliseconds(50)), 1.0 / 30, 1e-12);
}

TEST(FramePacer, ReproducibleFramesAndTheFrameAfterAPauseAreOneStepLong) {
  FramePacer pacer;
  const FramePacer::Clock::time_point start{};
  pacer.BeginFrame(60, true, start);
  EXPECT_DOUBLE_EQ(pacer.BeginFrame(60, true, start + milliseconds(40)), kStep);
  pacer.Resume();
  EXPECT_DOUBLE_EQ(pacer.BeginFrame(60, false, start + milliseconds(9000)), kStep);
  EXPECT_NEAR(pacer.BeginFrame(60, false, start + milliseconds(9020)), 0.02, 1e-9);
}

}  // namespace
