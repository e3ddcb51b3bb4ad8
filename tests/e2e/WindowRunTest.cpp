// The program in a window, drawn with Mesa's software renderer on SDL's offscreen driver (no
// display needed): a script ends in the same state as headless, the screenshots it writes are
// the window's size, and without any display the program says so and exits 2.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr together
};

fs::path FreshFolder(const std::string& name) {
  const fs::path folder = fs::path(SJ_E2E_WORK) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Runs socketjam with `environment` set before it (NAME=value ..., or "env -u NAME ...").
Outcome RunGame(const std::string& environment, const std::string& flags) {
  const std::string command = environment + " " + SJ_SOCKETJAM + " --assets " + SJ_ASSETS + " " + flags + " 2>&1";
  Outcome run;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return run;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) run.output += static_cast<char>(c);
  const int status = pclose(out);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The offscreen driver draws through EGL; without it there is nothing to test here.
bool EglAvailable(std::string* why) {
  void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!egl) {
    *why = std::string("EGL is not available (") + dlerror() + "); install libegl1, libegl-mesa0 and libgl1-mesa-dri";
    return false;
  }
  dlclose(egl);
  return true;
}

constexpr const char* kOffscreen = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return in ? nlohmann::json::parse(in) : nlohmann::json();
}

// How many colours the picture holds: a drawn screen has many (text edges, shading), a frame
// that was only cleared has one.
std::size_t Colours(const engine::Sprite& picture) {
  std::set<std::uint32_t> seen;
  const std::vector<std::uint8_t>& rgba = picture.pixels();
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    seen.insert(static_cast<std::uint32_t>(rgba[i]) << 24 | rgba[i + 1] << 16 | rgba[i + 2] << 8 | rgba[i + 3]);
  }
  return seen.size();
}

std::shared_ptr<engine::Sprite> ReadPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return engine::Sprite::DecodePng(bytes);
}

class WindowRun : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!EglAvailable(&why)) GTEST_SKIP() << why;
  }
};

TEST_F(WindowRun, AScriptEndsInTheSameStateHeadlessAndDrawn) {
  const fs::path work = FreshFolder("same-state");
  const std::string script = std::string(SJ_SCRIPT_FIXTURES) + "/drawn-run.script";
  const std::string common = "--seed 7 --script " + script;
  const Outcome headless = RunGame("", "--headless " + common + " --data-dir " + (work / "headless").string() +
                                       " --dump-state " + (work / "headless.json").string());
  ASSERT_EQ(headless.status, 0) << headless.output;
  const Outcome drawn = RunGame(kOffscreen, common + " --data-dir " + (work / "drawn").string() + " --dump-state " +
                                            (work / "drawn.json").string() + " --screenshot " +
                                            (work / "end.png").string());
  ASSERT_EQ(drawn.status, 0) << drawn.output;
  const nlohmann::json before = ReadJson(work / "headless.json");
  ASSERT_FALSE(before.is_null());
  EXPECT_EQ(ReadJson(work / "drawn.json"), before);
  EXPECT_EQ(before["board"]["movesMade"], 3) << "the run played the board";

  // The picture at quit is the window's, and the game is drawn on it.
  const auto shot = ReadPng(work / "end.png");
  ASSERT_NE(shot, nullptr) << drawn.output;
  EXPECT_EQ(shot->width(), 540);
  EXPECT_EQ(shot->height(), 960);
  EXPECT_GT(Colours(*shot), 100u) << "the picture is nearly one flat colour";
}

TEST_F(WindowRun, AScriptsScreenshotIsTheFrameAtThatMoment) {
  const fs::path work = FreshFolder("script-screenshot");
  // The loading screen, a few frames in.
  std::ofstream(work / "shots.script") << "wait 0.2\nscreenshot " << (work / "loading.png").string() << "\nframes 3\n";
  const Outcome drawn =
      RunGame(kOffscreen, "--seed 7 --script " + (work / "shots.script").string() + " --data-dir " + (work / "data").string());
  ASSERT_EQ(drawn.status, 0) << drawn.output;
  const auto shot = ReadPng(work / "loading.png");
  ASSERT_NE(shot, nullptr) << drawn.output;
  EXPECT_EQ(shot->width(), 540);
  EXPECT_EQ(shot->height(), 960);
  EXPECT_GT(Colours(*shot), 100u) << "the picture is nearly one flat colour";
  // The loading screen's blue, top row first.
  const engine::Sprite::Pixel corner = shot->PixelAt(2, 2);
  EXPECT_GT(corner[2], corner[0] + 100) << "not the loading screen at the top left";
  // Its bar near the bottom: filled yellow from the left as far as the loading has come, the
  // rest of the track still empty this early.
  const engine::Sprite::Pixel filled = shot->PixelAt(105, 750);
  EXPECT_GT(filled[0], filled[2] + 100) << "not the loading bar's yellow near the bottom";
  const engine::Sprite::Pixel empty = shot->PixelAt(435, 750);
  EXPECT_GT(empty[2], empty[0] + 50) << "the loading bar shows full before the loading is done";
}

// The window takes the size asked for: the picture of the frame is that size.
TEST_F(WindowRun, AWindowSizeGivesTheWindowAndTheGameThatSize) {
  const fs::path work = FreshFolder("window-size");
  std::ofstream(work / "menu.script") << "wait-for Canvas/Menu(Clone)/Panel/Play\nframes 2\n";
  for (const std::string size : {"540x1260", "720x960"}) {
    const fs::path shot = work / (size + ".png");
    const Outcome drawn = RunGame(kOffscreen, "--seed 7 --window-size " + size + " --script " +
                                                  (work / "menu.script").string() + " --data-dir " +
                                                  (work / size).string() + " --screenshot " + shot.string());
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    const auto picture = ReadPng(shot);
    ASSERT_NE(picture, nullptr) << drawn.output;
    EXPECT_EQ(std::to_string(picture->width()) + "x" + std::to_string(picture->height()), size);
  }
}

TEST(NoDisplay, TheProgramSaysSoInOneLineAndExits2) {
  const fs::path work = FreshFolder("no-display");
  const Outcome run = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--data-dir " + work.string());
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_EQ(run.output,
            "socketjam: no display to open a window on (DISPLAY is not set); run it with --headless to play without "
            "a window\n");
  EXPECT_FALSE(fs::exists(work / "settings.db")) << "nothing started";
}

}  // namespace
