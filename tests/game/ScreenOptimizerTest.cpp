/*
 * Drives a ScreenOptimizer inside a headless app and checks the display size and the label texts
 * it leaves behind. The full size is the 1080 x 2340 set at the start, and expected sizes are
 * scaled from that recorded size, not from the current one. Tests usually advance one frame first,
 * because the size is recorded by then. CheckFPS starts the measurement, which then runs on the
 * game time the test lets pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "engine/render/Display.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/ui/Text.h"
#include "game/util/ScreenOptimizer.h"
#include "game/util/UtilComponents.h"
#include "tests/engine/TestApp.h"

using testing_support::MakeApp;

namespace {

struct Size {
  int width;
  int height;
  friend bool operator==(const Size&, const Size&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Size& size) {
    return out << size.width << "x" << size.height;
  }
};

// The raw pointers refer to objects in the app's scene, so they are valid only as long as that app
// lives.
class ScreenOptimizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.reset();  // an old application would clear the new one's display when it goes
    app = MakeApp("optimizer");
    // Both sides give whole pixels at the factors used here, such as 0.4 (432 x 936) and 0.75 (810
    // x 1755), so rounding cannot blur an expected size.
    app->display().SetSize(1080, 2340);
    optimizer = app->scene().CreateObject("Optimizer")->AddComponent<ScreenOptimizer>();
  }
  Size DisplaySize() const { return {app->display().width(), app->display().height()}; }
  engine::Text* AddLabel(const char* name) {
    return app->scene().CreateObject(name, &optimizer->transform())->AddComponent<engine::Text>();
  }
  // Gives the optimizer its labels and keeps the same pointers for the checks. Call it again after
  // SetUp has run again, or they still refer to the previous app's objects.
  void AddAllLabels() {
    optimizer->fpsText = fps = AddLabel("Fps");
    optimizer->avgFpsText = average = AddLabel("Average");
    optimizer->reso = before = AddLabel("Before");
    optimizer->resoAfter = after = AddLabel("After");
  }

  std::unique_ptr<engine::HeadlessApp> app;
  ScreenOptimizer* optimizer = nullptr;
  engine::Text* fps = nullptr;
  engine::Text* average = nullptr;
  engine::Text* before = nullptr;
  engine::Text* after = nullptr;
};

}  // namespace

TEST_F(ScreenOptimizerTest, FactorFollowsTheFrameRateFromTheRecordedSize) {
  struct Case {
    float fps;
    Size expected;
  };
  // The factor is the rate over 30, held between 0.4 and 1: 24 fps gives 0.8, so 864 x 1872, while
  // 5 and 0 fps stop at 432 x 936. Even 29.2 fps keeps the full size. The rows share one
  // optimizer, so 540 right after 864 shows that factors do not multiply.
  const Case cases[] = {
      {60, {1080, 2340}}, {29.2f, {1080, 2340}}, {30, {1080, 2340}}, {24, {864, 1872}},
      {15, {540, 1170}},  {12, {432, 936}},      {5, {432, 936}},    {0, {432, 936}},
  };
  app->AdvanceFrame();  // the size is recorded before the first frame
  for (const Case& c : cases) {
    optimizer->ChangeScreenResolution(c.fps);
    EXPECT_EQ(DisplaySize(), c.expected) << c.fps << " fps";
    EXPECT_TRUE(app->display().fullScreen());
  }
}

TEST_F(ScreenOptimizerTest, MeasuresThreeSecondsOfGameTimeThenScalesOnce) {
  struct Case {
    int frameRate;  // how fast the phone draws
    Size expected;
    const char* lastFps;
  };
  // The label shows the smoothed rate rounded up, and smoothing from zero leaves it slightly high:
  // at 10 fps, 30 frames give 10 / (1 - 0.9^30), about 10.4, shown as 11. For 14 fps the expected
  // half size matches 15/30; 14/30 would be 504 wide.
  const Case cases[] = {
      {60, {1080, 2340}, "FPS: 61"},
      {14, {540, 1170}, "FPS: 15"},
      {10, {432, 936}, "FPS: 11"},
  };
  for (const Case& c : cases) {
    SetUp();  // a fresh phone each time
    AddAllLabels();
    app->clock().SetTargetFrameRate(c.frameRate);
    app->AdvanceFrame();
    EXPECT_EQ(before->text(), "Resolution\n1080x2340");
    optimizer->CheckFPS();
    // The 60 fps row ends at full size, so without this odd height its scaling would look the same
    // as no change.
    app->display().SetSize(1080, 2339);  // marks "not changed yet"
    app->AdvanceSeconds(2.9);
    EXPECT_EQ(DisplaySize(), (Size{1080, 2339})) << c.frameRate << " fps: still measuring";
    EXPECT_EQ(after->text(), "");
    app->AdvanceSeconds(0.3);
    EXPECT_EQ(DisplaySize(), c.expected) << c.frameRate << " fps";
    EXPECT_EQ(fps->text(), c.lastFps) << c.frameRate << " fps";
    EXPECT_EQ(after->text(), "ResoAfter\n" + std::to_string(c.expected.width) + "x" +
                                 std::to_string(c.expected.height));
    // rfind from position 0 tests for a prefix. The prefix is 8 characters long, so substr(8)
    // below starts at the number.
    EXPECT_EQ(average->text().rfind("AVGFPS:\n", 0), 0u) << average->text();
    EXPECT_GT(std::stof(average->text().substr(8)), static_cast<float>(c.frameRate));

    // Done for good: nothing measures or changes the size again, CheckFPS included.
    app->display().SetSize(1080, 2339);
    optimizer->CheckFPS();
    // Longer than a whole measurement, so a restarted one would have changed the size by now.
    app->AdvanceSeconds(4);
    EXPECT_EQ(DisplaySize(), (Size{1080, 2339})) << c.frameRate << " fps";
  }
}

TEST_F(ScreenOptimizerTest, SmoothingStartsFromZeroSoTheFirstFramesReadHigh) {
  AddAllLabels();
  app->AdvanceFrame();
  EXPECT_EQ(fps->text(), "") << "idle until CheckFPS";
  EXPECT_EQ(optimizer->deltaTime, 0.0f);
  optimizer->CheckFPS();
  app->AdvanceFrame();
  // Each frame moves deltaTime a tenth of the way to the real 1/60 s: first 0.1/60, then 0.1/60 +
  // 0.1 * 0.9/60 = 0.19/60. The label shows the inverse, 600 and then 60/0.19, about 315.8,
  // rounded up.
  EXPECT_FLOAT_EQ(optimizer->deltaTime, 0.1f / 60);
  EXPECT_EQ(fps->text(), "FPS: 600");
  app->AdvanceFrame();
  EXPECT_FLOAT_EQ(optimizer->deltaTime, 0.19f / 60);
  EXPECT_EQ(fps->text(), "FPS: 316");
}

TEST_F(ScreenOptimizerTest, PausedGameTimeHoldsTheMeasurement) {
  AddAllLabels();
  app->clock().SetTargetFrameRate(10);
  app->AdvanceFrame();
  app->clock().SetTimeScale(0);
  optimizer->CheckFPS();
  // A measurement on real time would have ended in these ten seconds and shrunk the display.
  app->AdvanceSeconds(10);
  EXPECT_EQ(DisplaySize(), (Size{1080, 2340}));
  EXPECT_EQ(fps->text(), "") << "paused frames are not measured";
  EXPECT_EQ(optimizer->deltaTime, 0.0f);

  app->clock().SetTimeScale(1);
  app->AdvanceSeconds(3.2);
  EXPECT_EQ(DisplaySize(), (Size{432, 936}));
  EXPECT_EQ(fps->text(), "FPS: 11");
}

TEST_F(ScreenOptimizerTest, FixedSizesScaleTheRecordedSizeAndSayWhichTheyAre) {
  struct Case {
    void (*operation)(ScreenOptimizer&);
    Size expected;
    const char* label;
  };
  // 75% is asked once after 50% and once after 100%. Both must give 810 wide; scaling the current
  // size would give 405 the first time.
  const Case cases[] = {
      {[](ScreenOptimizer& o) { o.ChangeResolution50(); }, {540, 1170}, "ResoAfter\n540x1170\n50%"},
      {[](ScreenOptimizer& o) { o.ChangeResolutionTo75(); }, {810, 1755}, "ResoAfter\n810x1755\n75%"},
      {[](ScreenOptimizer& o) { o.ChangeResolutionNormal(); }, {1080, 2340}, "ResoAfter\n1080x2340\n100%"},
      {[](ScreenOptimizer& o) { o.ChangeResolutionTo75(); }, {810, 1755}, "ResoAfter\n810x1755\n75%"},
  };
  AddAllLabels();
  app->AdvanceFrame();
  for (const Case& c : cases) {
    c.operation(*optimizer);
    EXPECT_EQ(DisplaySize(), c.expected) << c.label;
    EXPECT_EQ(after->text(), c.label);
  }
}

// The label pointers stay null here, so measuring and the fixed sizes must both do without their
// texts.
TEST_F(ScreenOptimizerTest, WithoutLabelsItWorksTheSame) {
  app->clock().SetTargetFrameRate(10);
  app->AdvanceFrame();
  optimizer->CheckFPS();
  app->AdvanceSeconds(3.2);
  EXPECT_EQ(DisplaySize(), (Size{432, 936}));
  optimizer->ChangeResolutionTo75();
  EXPECT_EQ(DisplaySize(), (Size{810, 1755}));
}

TEST_F(ScreenOptimizerTest, FixedSizeAskedBeforeTheFirstFrameUsesTheDisplaysSize) {
  optimizer->ChangeResolution50();
  EXPECT_EQ(DisplaySize(), (Size{540, 1170})) << "not 0 x 0";
  app->AdvanceFrame();
  // Had the first frame recorded the size again, full size would now mean 540 x 1170.
  optimizer->ChangeResolutionNormal();
  EXPECT_EQ(DisplaySize(), (Size{1080, 2340})) << "the size recorded first stays the full size";
}

TEST_F(ScreenOptimizerTest, PreloadEndsAfterOnePhysicsStep) {
  int steps = 0;
  app->physicsStep = [&steps] { ++steps; };
  engine::RoutineHandle handle = optimizer->StartRoutine(optimizer->Preload());
  // Preload has to suspend itself for the step; finishing inside StartRoutine would fail here.
  EXPECT_TRUE(handle.isRunning());
  ASSERT_TRUE(app->AdvanceUntil([&handle] { return !handle.isRunning(); }, 1.0));
  EXPECT_EQ(steps, 1);
}

TEST_F(ScreenOptimizerTest, RegisteredForTemplatesAndCallableByNameFromDebugControls) {
  engine::RegisterEngineComponents();
  RegisterUtilComponents();
  const engine::ComponentType* type = engine::FieldRegistry::Instance().Find("ScreenOptimizer");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> fields;
  for (const auto& field : type->fields()) fields.push_back(field->name());
  EXPECT_EQ(fields, (std::vector<std::string>{"deltaTime", "fpsText", "avgFpsText", "reso", "resoAfter"}));
  EXPECT_EQ(type->FindField("scrWidth"), nullptr) << "working state stays out of templates";
  EXPECT_NE(engine::FieldRegistry::Instance().Find("Chronos"), nullptr);

  app->AdvanceFrame();
  ASSERT_TRUE(type->Invoke(*optimizer, "ChangeResolution50"));
  EXPECT_EQ(DisplaySize(), (Size{540, 1170}));
  // This is 0.8 of the recorded 1080, not of the 540 now set, which would give 432.
  ASSERT_TRUE(type->Invoke(*optimizer, "ChangeScreenResolution", 24.0f));
  EXPECT_EQ(DisplaySize(), (Size{864, 1872}));
}

TEST_F(ScreenOptimizerTest, APauseMidwayDoesNotInflateTheMeasuredRate) {
  AddAllLabels();
  app->clock().SetTargetFrameRate(10);
  app->AdvanceFrame();
  optimizer->CheckFPS();
  app->AdvanceSeconds(1.5);
  const float smoothedBefore = optimizer->deltaTime;
  app->clock().SetTimeScale(0);
  // Zero-length frames fed into the smoothing would shrink deltaTime by a tenth each, and the rate
  // read from it would soar.
  app->AdvanceSeconds(30);
  EXPECT_EQ(optimizer->deltaTime, smoothedBefore) << "paused frames leave the smoothing alone";
  app->clock().SetTimeScale(1);
  // With the 1.5 s before the pause this makes 3.2 s of game time, just past the three seconds
  // measured.
  app->AdvanceSeconds(1.7);
  EXPECT_EQ(DisplaySize(), (Size{432, 936})) << "a 10 fps phone reads as one";
  EXPECT_EQ(fps->text(), "FPS: 11");
}
