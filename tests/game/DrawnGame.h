#pragma once
// The shipped game run headless on the content beside the built game, seeded, for tests that
// read what it draws from the null backend's record of each frame. A fixture inherits it beside
// its gtest base and starts the game in its SetUp.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/SceneFile.h"
#include "engine/base/Log.h"
#include "engine/render/Display.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/FieldRegistry.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "tests/engine/TestApp.h"

class DrawnGame {
 protected:
  static UIManager* ui() { return UIManager::Instance(); }
  static GameManager* gm() { return GameManager::Instance(); }

  // Loads the main scene with its saved data in a fresh folder `dataName`; a display of
  // `width` x `height` pixels when given, else the default one.
  void StartGame(const std::string& dataName, int width = 0, int height = 0) {
    const std::filesystem::path assets = SJ_GAME_ASSETS;
    engine::Log::SetEcho(false);
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::AppConfig config;
    config.dataDir = testing_support::FreshFolder(dataName);
    config.assetRoot = assets;
    config.seeded = true;
    config.seed = 5;
    config.unheardAudio = true;
    app = std::make_unique<engine::HeadlessApp>(config);
    if (width > 0 && height > 0) app->display().SetSize(width, height);
    std::string error;
    ASSERT_TRUE(engine::LoadSceneFile(assets / "Scenes" / "Main.scene.json", app->scene(), app->assets().Resolver(), &error))
        << error;
  }
  void StopGame() {
    if (app) app->Quit();
    app.reset();
    engine::Log::SetEcho(true);
  }

  // Runs frames until `state` is on screen with nothing blocking taps.
  bool UntilState(UISTATE state, double seconds = 30) {
    return app->AdvanceUntil(
        [state] { return ui() && ui()->FirstSwitchDone() && ui()->currState == state && !ui()->RaycastShown(); }, seconds);
  }
  void Show(UISTATE state) {
    ui()->UIState(state, 0);
    ASSERT_TRUE(UntilState(state, 5)) << "state " << static_cast<int>(state);
    app->AdvanceSeconds(0.6);  // the opening animations run out
  }

  const engine::RenderFrame& frame() const { return app->lastFrame(); }
  const engine::UiElement* ElementOf(const engine::GameObject& object) const {
    for (const engine::UiElement& element : frame().ui.elements) {
      if (element.object == &object) return &element;
    }
    return nullptr;
  }

  std::unique_ptr<engine::HeadlessApp> app;
};
