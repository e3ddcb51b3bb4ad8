/*
 * Checks both sides of quitting: Quit saves the store's pending writes and marks the application
 * as over, and the launcher then leaves its frame loop early. The second test runs a whole launch
 * from a scene file written to disk, whose one component counts down its frames and asks to quit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Launcher.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/TestApp.h"

using namespace engine;

namespace {

// Asks the running application to quit in its Nth Update, like a "quit" button would.
class QuitAfterFrames : public Component {
 public:
  SJ_COMPONENT(QuitAfterFrames);
  int frames = 1;

 protected:
  // Counts down before testing, so 5 quits in the fifth Update. A start of 0 would step past zero
  // to -1 and not quit there.
  void Update() override {
    if (--frames == 0) Application::Current()->Quit();
  }
};

SJ_REGISTER_COMPONENT(QuitAfterFrames, "QuitAfterFrames") { fields.Add("frames", &QuitAfterFrames::frames); }

TEST(AppQuit, QuitSavesPendingWritesAndMarksTheRunOver) {
  auto app = testing_support::MakeApp("app-quit");
  EXPECT_FALSE(app->hasQuit());
  app->store().SetInt("answer", 42);
  app->Quit();
  EXPECT_TRUE(app->hasQuit());
  EXPECT_FALSE(app->store().HasPendingWrites());
}

TEST(AppQuit, TheLauncherStopsRunningFramesOnceTheGameQuits) {
  const std::filesystem::path folder = testing_support::FreshFolder("app-quit-launch");
  std::filesystem::create_directories(folder / "assets" / "Scenes");
  std::ofstream(folder / "assets" / "Scenes" / "Main.scene.json")
      << R"({"objects": [{"name": "Quitter", "components": [{"type": "QuitAfterFrames", "fields": {"frames": 5}}]}]})";

  // The limit of 100 frames is far above the component's 5, so "ran 5 frames" can only come from
  // the quit.
  std::vector<std::string> words = {"socketjam",  "--headless", "--frames", "100", "--data-dir",
                                    (folder / "data").string(), "--assets", (folder / "assets").string()};
  std::vector<char*> argv;
  // The pointers lead into the strings of `words`, which must stay unchanged until Launch returns.
  for (std::string& word : words) argv.push_back(word.data());
  LaunchOptions options;
  options.registerComponents = [] { QuitAfterFrames::RegisterType(); };

  testing::internal::CaptureStdout();
  const int status = Launch(static_cast<int>(argv.size()), argv.data(), options);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  EXPECT_NE(printed.find("ran 5 frames"), std::string::npos) << printed;
}

}  // namespace
