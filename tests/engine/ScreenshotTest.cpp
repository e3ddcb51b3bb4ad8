// Screenshots: pixels written as a PNG read back as the same pixels, a write that cannot happen
// is named and leaves an older file alone, and the headless app, which draws nothing, says so
// instead of writing a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Screenshot.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Sprite.h"
#include "tests/engine/TestApp.h"

namespace {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngWriter, WritesPixelsThatReadBackTheSame) {
  const auto folder = testing_support::FreshFolder("png-writer");
  // Three by two, rows from the top, every channel different, one pixel half transparent.
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                          10, 20, 30, 128, 40, 50, 60, 255, 70, 80, 90, 0};
  std::string error;
  const auto file = folder / "new" / "shot.png";
  ASSERT_TRUE(engine::WritePng(file, rgba, 3, 2, &error)) << error;
  const auto sprite = engine::Sprite::DecodePng(ReadBytes(file), &error);
  ASSERT_NE(sprite, nullptr) << error;
  EXPECT_EQ(sprite->width(), 3);
  EXPECT_EQ(sprite->height(), 2);
  EXPECT_EQ(sprite->pixels(), rgba);
  EXPECT_FALSE(std::filesystem::exists(folder / "new" / "shot.png.partial"));
}

TEST(PngWriter, RefusesPixelsThatDoNotFitAndFilesItCannotWrite) {
  const auto folder = testing_support::FreshFolder("png-writer-refusals");
  std::string error;
  EXPECT_FALSE(engine::WritePng(folder / "short.png", std::vector<std::uint8_t>(8), 3, 2, &error));
  EXPECT_NE(error.find("short.png: the picture is not 3 x 2 RGBA pixels"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(folder / "short.png"));

  // A folder stands where the file should go: named, and the folder is left as it was.
  std::filesystem::create_directories(folder / "taken.png" / "inside");
  EXPECT_FALSE(engine::WritePng(folder / "taken.png", std::vector<std::uint8_t>(4, 255), 1, 1, &error));
  EXPECT_NE(error.find("taken.png: cannot be written"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.png" / "inside"));
}

TEST(Screenshot, TheHeadlessAppHasNoFrameToWrite) {
  auto app = testing_support::MakeApp("screenshot-headless");
  app->AdvanceFrames(2);
  std::string error;
  const auto file = app->config().dataDir / "shot.png";
  EXPECT_FALSE(engine::WriteScreenshot(*app, file, &error));
  EXPECT_NE(error.find("no drawn frame to write to " + file.string()), std::string::npos) << error;
  EXPECT_NE(error.find("the headless game draws nothing"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A run that draws on demand runs its frames undrawn; a screenshot draws the scene as the last
// frame left it, once, however often it is asked for before the next frame.
TEST(Screenshot, ARunThatDrawsOnDemandDrawsTheFrameAScreenshotAsksFor) {
  engine::AppConfig config;
  config.dataDir = testing_support::FreshFolder("screenshot-on-demand");
  config.assetRoot = config.dataDir;
  config.seeded = true;
  auto renderer = std::make_unique<engine::NullRenderer>();
  const engine::NullRenderer& drawn = *renderer;
  engine::Application app(config, std::move(renderer), nullptr);
  app.drawOnDemand = true;
  app.RunFrame(1.0 / 60);
  app.RunFrame(1.0 / 60);
  EXPECT_EQ(drawn.framesDrawn(), 0);

  // The picture is the scene as the last frame left it, the camera made before it included.
  app.scene().CreateObject("Camera")->AddComponent<engine::Camera>();
  app.RunFrame(1.0 / 60);
  std::string error;
  EXPECT_FALSE(engine::WriteScreenshot(app, config.dataDir / "a.png", &error)) << "the null renderer keeps no pixels";
  EXPECT_FALSE(engine::WriteScreenshot(app, config.dataDir / "b.png", &error));
  EXPECT_EQ(drawn.framesDrawn(), 1);
  EXPECT_TRUE(drawn.lastFrame().hasCamera);

  app.drawOnDemand = false;
  app.RunFrame(1.0 / 60);
  EXPECT_EQ(drawn.framesDrawn(), 2) << "drawn every frame again";
}

}  // namespace
