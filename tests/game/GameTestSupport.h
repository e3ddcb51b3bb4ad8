#pragma once
// The whole game on the headless application: the fixture content under tests/fixtures/game/play
// started from its scene file, as the program starts it, and a finger that taps UI objects and
// drags plugs through the real input system.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
#include "engine/render/Camera.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Controller.h"
#include "game/board/Holder.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "tests/engine/TestApp.h"

namespace game_test {

inline std::filesystem::path PlayRoot() { return std::filesystem::path(SJ_TEST_FIXTURES) / "game" / "play"; }

// One analytics event as analytics.jsonl holds it: its name and its [key, value] pairs.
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

class GameFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearHistory();
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    dataDir_ = testing_support::FreshFolder("game-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    Open();
  }
  void TearDown() override {
    if (app) app->Quit();
    app.reset();
    engine::Log::SetEcho(true);
  }

  // A new run of the game on the same data folder, as after the player closed it.
  void Restart() {
    app->Quit();
    app.reset();
    Open();
  }

  engine::GameObject* Find(const std::string& path) const { return app->scene().Find(path); }

  static UIManager* ui() { return UIManager::Instance(); }
  static GameManager* gm() { return GameManager::Instance(); }
  static LevelController* board() { return gm() ? gm()->GetLevelController() : nullptr; }

  // Runs until `state` is shown with its switch over (no input blocker up).
  bool UntilState(UISTATE state, double seconds = 20) {
    return app->AdvanceUntil(
        [state] { return ui() && ui()->FirstSwitchDone() && ui()->currState == state && !ui()->RaycastShown(); },
        seconds);
  }
  bool UntilPlaying(double seconds = 20) {
    return app->AdvanceUntil([] { return gm() && gm()->IsGameplay() && !gm()->onLoad; }, seconds);
  }

  // Moves the plug seated in socket `from` to socket `to` with a finger, and waits until it sits.
  void MovePlug(int from, int to) {
    LevelController* level = board();
    ASSERT_NE(level, nullptr);
    Plug* moving = nullptr;
    for (const auto& plug : level->plugs) {
      if (plug && plug->controller && plug->controller->placementID == from) moving = plug.get();
    }
    ASSERT_NE(moving, nullptr) << "no plug in socket " << from;
    Holder* target = level->Socket(to);
    ASSERT_NE(target, nullptr);
    engine::Transform& plugTransform = moving->transform();
    Drag(plugTransform.position(), [&plugTransform] { return plugTransform.position(); },
         target->transform().position());
    app->AdvanceSeconds(0.7);  // glide 0.3 s, lowering 0.3 s
    ASSERT_EQ(moving->controller->placementID, to);
  }

  // A finger press and release at the centre of the object's rect on screen.
  void Tap(const engine::GameObject& object) {
    const engine::Rect rect = engine::RectTransform::ScreenRectOf(object);
    const engine::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    app->input().PointerDown(centre);
    app->AdvanceFrame();
    app->input().PointerUp(centre);
    app->AdvanceFrame();
  }

  // Presses the plug at world `from`, drags it until it hangs over world `to` and releases it
  // there. Each move puts the pointer over the target at the plug's own screen depth, so the
  // plug settles over the target in a few frames.
  void Drag(engine::Vec3 from, const std::function<engine::Vec3()>& current, engine::Vec3 to) {
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 press = camera->WorldToScreenPoint(from);
    app->input().PointerDown({press.x, press.y});
    app->AdvanceFrame();
    engine::Vec2 at{press.x, press.y};
    for (int step = 0; step < 8; ++step) {
      const engine::Vec3 target{to.x, current().y, to.z};
      const engine::Vec3 screen = camera->WorldToScreenPoint(target);
      at = {screen.x, screen.y};
      app->input().PointerMove(at);
      app->AdvanceFrame();
    }
    app->input().PointerUp(at);
    app->AdvanceFrame();
  }

  // Every analytics event written so far, in order.
  std::vector<Event> Events() const {
    std::vector<Event> events;
    std::ifstream file(dataDir_ / engine::AnalyticsService::FileName);
    std::string line;
    while (std::getline(file, line)) {
      const nlohmann::json entry = nlohmann::json::parse(line);
      Event event{entry.at("name").get<std::string>(), {}};
      for (const auto& pair : entry.at("params")) event.params.emplace_back(pair.at(0), pair.at(1));
      events.push_back(std::move(event));
    }
    return events;
  }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  std::unique_ptr<engine::HeadlessApp> app;

 private:
  void Open() {
    engine::AppConfig config;
    config.dataDir = dataDir_;
    config.assetRoot = PlayRoot();
    config.seeded = true;
    config.seed = 7;
    app = std::make_unique<engine::HeadlessApp>(config);
    std::string error;
    ASSERT_TRUE(engine::LoadSceneFile(PlayRoot() / "Scenes" / "Main.scene.json", app->scene(),
                                      app->assets().Resolver(), &error))
        << error;
  }

  std::filesystem::path dataDir_;
};

}  // namespace game_test
