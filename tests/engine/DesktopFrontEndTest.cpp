// The window's frame loop on SDL's offscreen driver: minimised, no frames run and the sound card
// stands still, and the game goes on where it was; closing the window ends the run and tells a
// driver under way; the display follows the window's drawable size and a lowered resolution.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameDriver.h"
#include "engine/app/RunSchedule.h"
#include "engine/app/desktop/DesktopFrontEnd.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/TestApp.h"

namespace {

// Runs `step` in each gap between frames (with the gap's number) until it returns false.
class StepDriver final : public engine::FrameDriver {
 public:
  explicit StepDriver(std::function<bool(int)> step) : step_(std::move(step)) {}
  bool Step() override {
    over_ = !step_(steps_++);
    return !over_;
  }
  int Finish() override {
    ++finished;
    cutShort = !over_;
    return cutShort ? 1 : 0;
  }
  int finished = 0;
  bool cutShort = false;

 private:
  std::function<bool(int)> step_;
  int steps_ = 0;
  bool over_ = false;
};

class DesktopFrontEnd : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AppConfig config;
    config.dataDir = testing_support::FreshFolder("desktop-front-end");
    config.assetRoot = config.dataDir;
    config.seeded = true;
    std::string error;
    frontEnd = engine::DesktopFrontEnd::Open(config, "Socket Jam", &error);
    if (!frontEnd) GTEST_SKIP() << "no offscreen window here (is EGL installed?): " << error;
  }
  void TearDown() override {
    frontEnd.reset();
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
    engine::Log::SetEcho(true);
  }
  void Push(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = frontEnd->window().id();
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
  }
  engine::Application& app() { return frontEnd->app(); }

  std::unique_ptr<engine::DesktopFrontEnd> frontEnd;
};

struct Watch {
  engine::AudioMixer* mixer = nullptr;
  Uint32 window = 0;
  std::atomic<std::uint64_t> mixedEarly{0};
  std::atomic<std::uint64_t> mixedLate{0};
  std::atomic<int> ticks{0};
};

// On SDL's timer thread: notes how far the sound card got twice while minimised, then restores.
Uint32 WhileMinimised(Uint32 /*interval*/, void* data) {
  auto* watch = static_cast<Watch*>(data);
  const int tick = ++watch->ticks;
  if (tick == 1) {
    watch->mixedEarly = watch->mixer->framesMixed();
    return 150;
  }
  watch->mixedLate = watch->mixer->framesMixed();
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = watch->window;
  event.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&event);
  return 0;
}

TEST_F(DesktopFrontEnd, MinimisedNothingRunsAndTheSoundCardStandsStillThenTheGameGoesOnWhereItWas) {
  Watch watch;
  watch.mixer = &app().audio().mixer();
  watch.window = frontEnd->window().id();
  std::vector<double> deltas;
  std::uint64_t framesAtMinimise = 0;
  std::uint64_t framesAtReturn = 0;
  StepDriver driver([&](int step) {
    deltas.push_back(app().clock().realDeltaTime());
    if (step == 4) {
      framesAtMinimise = app().clock().frameCount();
      Push(SDL_WINDOWEVENT_MINIMIZED);
      SDL_AddTimer(100, WhileMinimised, &watch);
    }
    if (step == 5) framesAtReturn = app().clock().frameCount();
    return step < 8;
  });
  // On the wall clock, as a person's run goes: the frame after the pause must still be short.
  engine::RunSchedule schedule(app(), &driver, std::nullopt, false);
  frontEnd->Run(schedule);

  EXPECT_EQ(watch.ticks, 2) << "the window stayed minimised until restored";
  EXPECT_EQ(framesAtReturn, framesAtMinimise + 1) << "one frame ran after the minimising step, none while minimised";
  EXPECT_EQ(watch.mixedLate, watch.mixedEarly) << "the sound card pulled nothing while minimised";
  EXPECT_GT(app().audio().mixer().framesMixed(), watch.mixedLate) << "and it plays on after";
  ASSERT_GT(deltas.size(), 6u);
  // The frame that ran while the window was minimised waited a quarter of a second; the game
  // sees it as one frame step.
  EXPECT_DOUBLE_EQ(deltas[6], 1.0 / 60);
  EXPECT_EQ(driver.finished, 1);
  EXPECT_FALSE(driver.cutShort);
}

TEST_F(DesktopFrontEnd, ClosingTheWindowEndsTheRunAndADriverUnderWayIsToldSo) {
  StepDriver driver([&](int step) {
    if (step == 3) Push(SDL_WINDOWEVENT_CLOSE);
    return step < 100;
  });
  engine::RunSchedule schedule(app(), &driver, std::nullopt, true);
  frontEnd->Run(schedule);
  EXPECT_EQ(app().clock().frameCount(), 4u);
  EXPECT_TRUE(schedule.over());
  EXPECT_EQ(driver.finished, 1);
  EXPECT_TRUE(driver.cutShort);
  EXPECT_EQ(schedule.status(), 1);
}

TEST_F(DesktopFrontEnd, TheDisplayFollowsTheDrawableSizeAndALoweredResolution) {
  app().scene().CreateObject("Camera")->AddComponent<engine::Camera>()->isMain = true;
  std::vector<std::pair<int, int>> seen;
  StepDriver driver([&](int step) {
    engine::Display& display = app().display();
    seen.emplace_back(display.width(), display.height());
    if (step == 1) display.SetResolution(270, 480, true);  // half, as the screen optimizer asks
    if (step == 3) SDL_SetWindowSize(frontEnd->window().handle(), 360, 640);
    return step < 5;
  });
  engine::RunSchedule schedule(app(), &driver, std::nullopt, true);
  frontEnd->Run(schedule);
  const std::vector<std::pair<int, int>> expected = {{540, 960}, {540, 960}, {270, 480}, {270, 480}, {180, 320},
                                                     {180, 320}};
  EXPECT_EQ(seen, expected);
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(app().renderer().ReadPixels(&rgba, &width, &height));
  EXPECT_EQ(width, 180) << "the frame is drawn at the display's size";
  EXPECT_EQ(height, 320);
}

// The game asked for half the window's resolution: its frame, drawn at that size, fills the
// whole window (as a phone's screen scales a lowered resolution up), not its bottom-left corner.
TEST_F(DesktopFrontEnd, ALoweredResolutionIsStretchedOverTheWholeWindow) {
  app().scene().CreateObject("Camera")->AddComponent<engine::Camera>()->clearColor = {1, 0, 0, 1};
  StepDriver driver([&](int step) {
    if (step == 1) app().display().SetResolution(270, 480, true);
    if (step == 3) {
      // Paint the window's own buffer so that whatever the next frame leaves alone shows.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glClearColor(1, 0, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    return step < 4;
  });
  engine::RunSchedule schedule(app(), &driver, std::nullopt, true);
  frontEnd->Run(schedule);
  ASSERT_EQ(app().display().width(), 270);
  // The offscreen driver's swap leaves the buffer as it was drawn.
  std::uint8_t corner[4] = {0, 0, 0, 0};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadPixels(530, 950, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
  EXPECT_EQ(corner[0], 255) << "the top right of the window is not the game's";
  EXPECT_EQ(corner[2], 0) << "the top right of the window is not the game's";
}

}  // namespace
