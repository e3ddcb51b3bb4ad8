#pragma once
// The shop on the headless app, started as the game starts it: a small scene of the managers
// under a canvas, whose UI manager loads the shop screen (its only screen on this asset root),
// runs the game manager's start-up (the player record, the skins and the first board) and
// initialises the three skin panels. The asset root is the play content with no other screen,
// so the shop's tests do not depend on the other screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
#include "engine/services/AnalyticsService.h"
#include "engine/services/Services.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/LevelController.h"
#include "game/board/Pad.h"
#include "game/board/ResourceManager.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/RotatorCamera.h"
#include "game/core/SkinArrays.h"
#include "game/core/UserData.h"
#include "game/effects/AudioManager.h"
#include "game/effects/ParticleManager.h"
#include "game/services/AdsManager.h"
#include "game/shop/BoardSkin.h"
#include "game/shop/PatternSkin.h"
#include "game/shop/SkinButton.h"
#include "game/shop/SkinPanel.h"
#include "game/shop/UIShop.h"
#include "game/shop/WireSkin.h"
#include "game/ui/UIManager.h"
#include "game/util/MDL.h"
#include "tests/engine/TestApp.h"

namespace shop_test {

namespace fs = std::filesystem;

inline fs::path PlayRoot() { return fs::path(SJ_TEST_FIXTURES) / "game" / "play"; }

// The play content with the shop as its only screen, made once per test process.
inline fs::path ShopAssetRoot() {
  static const fs::path root = [] {
    const fs::path made = testing_support::FreshFolder("shop-assets") / "assets";
    fs::create_directories(made / "Prefabs" / "UI");
    for (const auto& entry : fs::directory_iterator(PlayRoot())) {
      if (entry.path().filename() == "Prefabs") continue;
      fs::copy(entry.path(), made / entry.path().filename(), fs::copy_options::recursive);
    }
    for (const auto& entry : fs::directory_iterator(PlayRoot() / "Prefabs")) {
      if (entry.path().filename() == "UI") continue;
      fs::copy(entry.path(), made / "Prefabs" / entry.path().filename(), fs::copy_options::recursive);
    }
    fs::copy_file(PlayRoot() / "Prefabs" / "UI" / "Shop.prefab.json", made / "Prefabs" / "UI" / "Shop.prefab.json");
    return made;
  }();
  return root;
}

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

// What a player has before the game starts: coins and skins as saved.
struct SavedPlayer {
  int money = 100;
  SkinArrays skins;
};

class ShopFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearHistory();
    MDL::isDebugBuild = true;
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    dataDir = testing_support::FreshFolder("shop-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override {
    if (app) app->Quit();
    app.reset();
    engine::Log::SetEcho(true);
  }

  // Starts the game on the data folder and runs it until the menu is up.
  void Open() {
    OpenScene();
    ASSERT_TRUE(app->AdvanceUntil([this] { return ui && ui->FirstSwitchDone(); }, 30)) << "start-up did not end";
    app->AdvanceSeconds(0.5);  // the start-up's last wait
    // The blocker screen lives in another fixture; the shop only needs one to raise and lower.
    blocker = app->scene().CreateObject("Raycast", &canvas->transform());
    blocker->SetActive(false);
    ui->raycast = blocker;
  }
  // Saves `player` as a previous run would have, then starts the game.
  // `editShop` may change the shop's template before the screen is copied from it.
  void OpenWith(const SavedPlayer& player, const std::function<void(engine::Template&)>& editShop = {}) {
    if (app) {
      app->Quit();
      app.reset();
    }
    OpenScene();
    if (editShop) {
      auto shopTemplate = app->assets().Load<engine::Template>("Prefabs/UI/Shop");
      ASSERT_NE(shopTemplate, nullptr);
      editShop(*shopTemplate);
    }
    UserData record;
    record.money = player.money;
    record.Save(app->store());
    player.skins.SaveSkinBought(app->store());
    player.skins.SaveSkinUsed(app->store());
    player.skins.SaveTotalSkin(app->store());
    app->store().Flush();
    ASSERT_TRUE(app->AdvanceUntil([this] { return ui && ui->FirstSwitchDone(); }, 30)) << "start-up did not end";
    app->AdvanceSeconds(0.5);
    blocker = app->scene().CreateObject("Raycast", &canvas->transform());
    blocker->SetActive(false);
    ui->raycast = blocker;
  }
  // Quits as a player would and starts again on the same folder.
  void Restart() {
    app->Quit();
    app.reset();
    Open();
  }

  // The shop on screen, as the menu's shop button asks for it.
  void OpenShop() {
    ui->UIState(UISTATE::SHOP, 0.35f);
    ASSERT_TRUE(app->AdvanceUntil([this] { return ui->currState == UISTATE::SHOP; }, 5));
    app->AdvanceFrame();
  }

  // Presses buy and runs the purchase to its end.
  void Buy(SkinPanel& panel) {
    panel.BuySkin();
    ASSERT_TRUE(app->AdvanceUntil([&panel] { return !panel.purchasing->activeSelf(); }, 30)) << "purchase did not end";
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
  // Brings the panel of `tab` to the front as its tab press does, and waits until it is there.
  void Front(void (UIShop::*press)()) {
    (shop().*press)();
    app->AdvanceSeconds(0.5);
  }

  PatternSkin& pattern() { return *ui->GetPatternSkin(); }
  WireSkin& wire() { return *ui->GetWireSkin(); }
  BoardSkin& board() { return *ui->GetBoardSkin(); }
  UIShop& shop() { return *ui->uiShop; }

  // The board skin the pad of the board on screen shows; -1 for none or several.
  int PadShown() const {
    const LevelController* level = gm->GetLevelController();
    const Pad* pad = level ? level->pad.get() : nullptr;
    if (!pad) return -1;
    int shown = -1;
    for (std::size_t i = 0; i < pad->pads.size(); ++i) {
      if (!pad->pads[i] || !pad->pads[i]->activeSelf()) continue;
      if (shown >= 0) return -1;
      shown = static_cast<int>(i);
    }
    return shown;
  }

  // Skin numbers of the locked tiles, in list order.
  static std::vector<int> LockedSkins(const SkinPanel& panel) {
    std::vector<int> skins;
    for (const auto& tile : panel.lockedSkinButton) skins.push_back(tile ? tile->skinID : -1);
    return skins;
  }
  static const engine::Sprite* FrameOf(const SkinPanel& panel, int tile) {
    const engine::Image* image = panel.skinImg.at(tile).get();
    return image ? image->sprite.get() : nullptr;
  }
  static const engine::Sprite* Selected(const SkinPanel& panel) { return panel.skinSpr.at(1).get(); }
  static const engine::Sprite* Normal(const SkinPanel& panel) { return panel.skinSpr.at(2).get(); }

  std::vector<Event> Events() const {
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
  std::vector<Event> EventsNamed(const std::string& name) const {
    std::vector<Event> found;
    for (const Event& event : Events()) {
      if (event.name == name) found.push_back(event);
    }
    return found;
  }

  fs::path dataDir;
  std::unique_ptr<engine::HeadlessApp> app;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* blocker = nullptr;
  UIManager* ui = nullptr;
  GameManager* gm = nullptr;
  AdsManager* ads = nullptr;
  AudioManager* audio = nullptr;

 private:
  void OpenScene() {
    engine::AppConfig config;
    config.dataDir = dataDir;
    config.assetRoot = ShopAssetRoot();
    config.seeded = true;
    config.seed = 5;
    app = std::make_unique<engine::HeadlessApp>(config);
    engine::Scene& scene = app->scene();

    engine::GameObject* rigObject = scene.CreateObject("Camera Rig");
    auto* rig = rigObject->AddComponent<RotatorCamera>();
    engine::GameObject* cameraObject = scene.CreateObject("Main Camera", &rigObject->transform());
    cameraObject->transform().SetLocalPosition({0, 9, -9});
    cameraObject->transform().SetLocalEulerAngles({50, 0, 0});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->cullingMask = 1;
    auto* light = scene.CreateObject("Directional Light")->AddComponent<engine::Light>();

    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();

    engine::GameObject* managers = scene.CreateObject("Managers");
    if (auto look = app->assets().Load<engine::Template>("Prefabs/Managers/Resources")) {
      engine::Instantiate(*look, &managers->transform());
    }
    gm = scene.CreateObject("GameManager", &managers->transform())->AddComponent<GameManager>();
    gm->rotatorCamera = rig;
    gm->dirLight = light;
    gm->mainCamera = camera;
    audio = scene.CreateObject("AudioManager", &managers->transform())->AddComponent<AudioManager>();
    scene.CreateObject("ParticleManager", &managers->transform())->AddComponent<ParticleManager>();
    ads = scene.CreateObject("AdsManager", &managers->transform())->AddComponent<AdsManager>();
    ads->androidKey = "shop-test-key";
    ui = scene.CreateObject("UIManager", &managers->transform())->AddComponent<UIManager>();
    ui->canvas = &canvas->transform();
  }
};

}  // namespace shop_test
