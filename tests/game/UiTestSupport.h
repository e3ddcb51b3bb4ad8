#pragma once
// The screens on the headless application: the play fixture's scene started as the program
// starts it (or from a copy of the fixture root a test has changed), run until the start-up
// loading has shown the menu, and small readers for what the screens and services did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/SceneFile.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/HapticsService.h"
#include "engine/services/Services.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/effects/AudioManager.h"
#include "game/ui/UIManager.h"
#include "game/util/MDL.h"
#include "tests/engine/TestApp.h"

namespace ui_test {

namespace fs = std::filesystem;

inline fs::path PlayRoot() { return fs::path(SJ_TEST_FIXTURES) / "game" / "play"; }

// One analytics event as analytics.jsonl holds it.
struct Event {
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;
  friend bool operator==(const Event&, const Event&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Event& event) {
  out << event.name;
  for (const auto& [key, value] : event.params) out << " " << key << "=" << value;
  return out;
}

inline std::vector<Event> ReadEvents(const fs::path& dataDir) {
  std::vector<Event> events;
  std::ifstream in(dataDir / engine::AnalyticsService::FileName);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const nlohmann::json json = nlohmann::json::parse(line);
    Event event{json.at("name").get<std::string>(), {}};
    for (const auto& pair : json.at("params")) {
      event.params.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
    }
    events.push_back(std::move(event));
  }
  return events;
}

// A copy of the play fixture root under `folder`, for a test to change.
inline fs::path CopyOfPlayRoot(const fs::path& folder) {
  const fs::path root = folder / "assets";
  fs::remove_all(root);
  fs::copy(PlayRoot(), root, fs::copy_options::recursive);
  return root;
}

inline void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

inline bool LogHas(const std::string& text) {
  for (const engine::LogMessage& message : engine::Log::History()) {
    if (message.text.find(text) != std::string::npos) return true;
  }
  return false;
}

inline bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

class UiFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearHistory();
    MDL::isDebugBuild = true;
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    dataDir = testing_support::FreshFolder("ui-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override {
    if (app) app->Quit();
    app.reset();
    engine::Log::SetEcho(true);
  }

  // Opens the app on `root` with its scene, without running a frame.
  void Open(const fs::path& root = PlayRoot()) {
    engine::AppConfig config;
    config.dataDir = dataDir;
    config.assetRoot = root;
    config.seeded = true;
    config.seed = 5;
    app = std::make_unique<engine::HeadlessApp>(config);
    std::string error;
    ASSERT_TRUE(engine::LoadSceneFile(root / "Scenes" / "Main.scene.json", app->scene(), app->assets().Resolver(), &error))
        << error;
  }
  // Opens the app and runs the start-up loading until the menu is shown and settled.
  void Boot(const fs::path& root = PlayRoot()) {
    Open(root);
    ASSERT_NE(ui(), nullptr);
    ASSERT_TRUE(app->AdvanceUntil([this] { return ui()->FirstSwitchDone(); }, 60)) << "the menu never came";
    app->AdvanceSeconds(0.5);
  }

  UIManager* ui() const { return UIManager::Instance(); }
  GameManager* gm() const { return GameManager::Instance(); }
  AudioManager* audio() const { return AudioManager::Instance(); }
  engine::HapticsService& haptics() { return app->services().haptics(); }
  std::vector<Event> Events() const { return ReadEvents(dataDir); }
  int Played(SFX sfx) const { return audio() ? audio()->PlayedCount(sfx) : 0; }

  void PressBack() {
    app->input().KeyDown(engine::Key::Escape);
    app->AdvanceFrame();
  }
  // Runs until the switch that is pending has run (the blocker is down again).
  bool UntilSwitched(double seconds = 5) {
    return app->AdvanceUntil([this] { return !ui()->RaycastShown(); }, seconds);
  }

  fs::path dataDir;
  std::unique_ptr<engine::HeadlessApp> app;
};

}  // namespace ui_test
