#pragma once
// A small stage for the game manager on the headless app: the camera rig with its camera, the
// sun, the look tables, a UI manager that never starts its own screens (so nothing but the test
// drives the game manager) holding a time-trial panel, and the game manager wired to them. Maps
// and boards come from the play fixture root unless a test gives another root.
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
#include "engine/asset/Template.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/board/Holder.h"
#include "game/board/LevelController.h"
#include "game/board/LightBulb.h"
#include "game/board/Plug.h"
#include "game/board/ResourceManager.h"
#include "game/board/SetPlug.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/RotatorCamera.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIManager.h"
#include "game/util/MDL.h"
#include "tests/engine/TestApp.h"

namespace gm_test {

inline std::filesystem::path PlayRoot() { return std::filesystem::path(SJ_TEST_FIXTURES) / "game" / "play"; }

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

inline std::string LogText() {
  std::string text;
  for (const engine::LogMessage& message : engine::Log::History()) text += message.text + "\n";
  return text;
}

class GameManagerFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::SetVerbose(true);
    engine::Log::ClearHistory();
    MDL::isDebugBuild = true;
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    dataDir = testing_support::FreshFolder("gm-" + test);
    assetRoot = PlayRoot();
  }
  void TearDown() override {
    if (app) app->Quit();
    app.reset();
    engine::Log::SetEcho(true);
  }

  // Opens the app on `assetRoot` and builds the stage.
  void Open() {
    engine::AppConfig config;
    config.dataDir = dataDir;
    config.assetRoot = assetRoot;
    config.seeded = true;
    config.seed = 11;
    app = std::make_unique<engine::HeadlessApp>(config);
    BuildStage();
  }
  // Quits as a player would and opens a new run on the same data folder.
  void Restart() {
    app->Quit();
    app.reset();
    Open();
  }

  engine::Scene& scene() { return app->scene(); }

  void BuildStage() {
    engine::GameObject* rigObject = scene().CreateObject("Camera Rig");
    rig = rigObject->AddComponent<RotatorCamera>();
    engine::GameObject* cameraObject = scene().CreateObject("Main Camera", &rigObject->transform());
    cameraObject->transform().SetLocalPosition({0, 9, -9});
    cameraObject->transform().SetLocalEulerAngles({50, 0, 0});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = 60;
    camera->cullingMask = 1;
    camera->clearColor = {0.5f, 0.5f, 0.5f, 1};
    light = scene().CreateObject("Directional Light")->AddComponent<engine::Light>();

    engine::GameObject* managers = scene().CreateObject("Managers");
    resources = nullptr;
    if (auto look = app->assets().Load<engine::Template>("Prefabs/Managers/Resources")) {
      if (engine::GameObject* made = engine::Instantiate(*look, &managers->transform())) {
        resources = made->GetComponent<ResourceManager>();
      }
    }
    if (!resources) {
      resources = scene().CreateObject("Resources", &managers->transform())->AddComponent<ResourceManager>();
      for (int i = 0; i < 9; ++i) resources->backgroundColor.push_back({0.1f * i, 0.05f * i, 1.0f - 0.1f * i, 1});
    }

    // Found by UIManager::Instance(), but switched off so it never loads its own screens.
    ui = scene().CreateObject("UIManager", &managers->transform())->AddComponent<UIManager>();
    ui->SetEnabled(false);
    engine::GameObject* panel = scene().CreateObject("GameplayTime", &managers->transform());
    trialPanel = panel->AddComponent<UIGameplay>();
    trialPanel->SetEnabled(false);
    trialPanel->timer = scene().CreateObject("Timer", &panel->transform())->AddComponent<engine::Text>();
    trialPanel->board = scene().CreateObject("Board", &panel->transform())->AddComponent<engine::Text>();
    trialPanel->increaseTime = scene().CreateObject("IncreaseTime", &panel->transform());
    trialPanel->increaseBoard = scene().CreateObject("IncreaseBoard", &panel->transform());
    trialPanel->increaseTime->SetActive(false);
    trialPanel->increaseBoard->SetActive(false);
    ui->uiGameplayTime = trialPanel;

    gm = scene().CreateObject("GameManager", &managers->transform())->AddComponent<GameManager>();
    gm->rotatorCamera = rig;
    gm->dirLight = light;
    gm->mainCamera = camera;
  }

  // ---- loading ----

  // Starts a load and runs frames until it has finished and the slide has settled.
  bool Load(bool latestLevel, bool nextLevel, bool retryLevel, int chooseLevel, double seconds = 30) {
    gm->StartRoutine(gm->LoadLevel(latestLevel, nextLevel, retryLevel, chooseLevel));
    return UntilLoaded(seconds);
  }
  bool UntilLoaded(double seconds = 30) {
    if (!app->AdvanceUntil([this] { return !gm->onLoad; }, seconds)) return false;
    app->AdvanceSeconds(1.0);  // the slide outlives the routine by about 0.8 s
    return true;
  }
  LevelController* board() const { return gm->GetLevelController(); }
  // The label of the map on screen ("7" for map 7); empty when none.
  std::string MapOnScreen() const { return gm->GetLevelControllerEnvironment().l; }
  engine::GameObject* Environment() const { return gm->Environment(); }
  int BoardsUnder(const engine::GameObject* holder) const {
    return holder ? static_cast<int>(holder->GetComponentsInChildren<LevelController>().size()) : 0;
  }

  // ---- playing ----

  // Puts every plug of the board on screen on a socket of its colour, as if by hand.
  void MatchEveryPlug() {
    ASSERT_NE(board(), nullptr);
    for (const auto& plug : board()->plugs) {
      if (plug) plug->IsMatch(true);
    }
  }

  // ---- analytics ----

  std::vector<Event> Events() const {
    std::vector<Event> events;
    std::ifstream in(dataDir / "analytics.jsonl");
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
  std::vector<Event> EventsNamed(const std::string& name) const {
    std::vector<Event> found;
    for (const Event& event : Events()) {
      if (event.name == name) found.push_back(event);
    }
    return found;
  }

  std::filesystem::path dataDir;
  std::filesystem::path assetRoot;
  std::unique_ptr<engine::HeadlessApp> app;
  RotatorCamera* rig = nullptr;
  engine::Camera* camera = nullptr;
  engine::Light* light = nullptr;
  ResourceManager* resources = nullptr;
  UIManager* ui = nullptr;
  UIGameplay* trialPanel = nullptr;
  GameManager* gm = nullptr;
};

// An asset root of its own: the play fixture's content without its maps, and the maps a test
// writes itself.
inline std::filesystem::path RootWithMaps(const std::filesystem::path& folder,
                                          const std::vector<std::pair<int, std::string>>& maps,
                                          bool withContent = true) {
  namespace fs = std::filesystem;
  const fs::path root = folder / "assets";
  fs::remove_all(root);
  fs::create_directories(root / "Data" / "Map" / "default");
  if (withContent) {
    for (const auto& entry : fs::directory_iterator(PlayRoot())) {
      if (entry.path().filename() == "Data") continue;
      fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive);
    }
  }
  for (const auto& [number, text] : maps) {
    std::ofstream(root / "Data" / "Map" / "default" / (std::to_string(number) + ".txt")) << text;
  }
  return root;
}

inline std::string PlayMap(int number) {
  std::ifstream in(PlayRoot() / "Data" / "Map" / "default" / (std::to_string(number) + ".txt"));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace gm_test
