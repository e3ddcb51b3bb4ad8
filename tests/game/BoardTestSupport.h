#pragma once
// A board on the headless application, without the rest of the game: the fixture content under
// tests/fixtures/game/play, a camera looking at the board as the game's does, the resource
// tables and a game manager whose fields a test sets. The screens stay out (their manager
// answers none), so a drop touches only the board and the game manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/services/HapticsService.h"
#include "engine/services/Services.h"
#include "game/board/Controller.h"
#include "game/board/Holder.h"
#include "game/board/LevelController.h"
#include "game/board/LightBulb.h"
#include "game/board/Plug.h"
#include "game/board/ResourceManager.h"
#include "game/board/Rope.h"
#include "game/board/SetPlug.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/effects/AudioManager.h"
#include "game/effects/ParticleManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIManager.h"
#include "game/util/MDL.h"
#include "tests/engine/TestApp.h"

namespace board_test {

inline std::filesystem::path PlayRoot() { return std::filesystem::path(SJ_TEST_FIXTURES) / "game" / "play"; }

inline void ResetManagers() {
  GameManager::applicationIsQuitting = false;
  ResourceManager::applicationIsQuitting = false;
  AudioManager::applicationIsQuitting = false;
  ParticleManager::applicationIsQuitting = false;
  AdsManager::applicationIsQuitting = false;
  UIManager::applicationIsQuitting = false;
}

class BoardFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    MDL::isDebugBuild = true;
    ResetManagers();
    // No screens in these tests: the manager answers none, as at the end of a run.
    UIManager::applicationIsQuitting = true;
    app = testing_support::MakeApp(
        std::string("board-") + testing::UnitTest::GetInstance()->current_test_info()->name(), PlayRoot());
    engine::GameObject* cameraObject = app->scene().CreateObject("Main Camera");
    cameraObject->transform().SetPosition({0, 9, -9});
    cameraObject->transform().SetEulerAngles({50, 0, 0});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    resources = Spawn("Prefabs/Managers/Resources")->GetComponent<ResourceManager>();
    game = app->scene().CreateObject("GameManager")->AddComponent<GameManager>();
    game->Tutorial(false);
    physicsSteps = 0;
    app->physicsStep = [this] { ++physicsSteps; };
    engine::Log::ClearHistory();
  }
  void TearDown() override {
    app->Quit();
    app.reset();
    ResetManagers();
    engine::Log::SetEcho(true);
  }

 public:
  engine::GameObject* Spawn(const std::string& path) {
    std::shared_ptr<engine::Template> made = app->assets().Load<engine::Template>(path);
    if (!made) {
      std::string errors;
      for (const engine::LogMessage& message : engine::Log::History()) {
        if (message.level == engine::LogLevel::Error) errors += message.text + "\n";
      }
      ADD_FAILURE() << path << " does not load:\n" << errors;
    }
    return made ? engine::Instantiate(*made, nullptr, &app->scene()) : nullptr;
  }
  // A copy of board template `name`, not set up yet.
  LevelController* Board(const std::string& name) {
    engine::GameObject* made = Spawn("Prefabs/Boards/" + name);
    return made ? made->GetComponent<LevelController>() : nullptr;
  }
  // Runs the staged set-up to its end; the physics steps it took.
  int SetUpBoard(LevelController& board) {
    const int before = physicsSteps;
    const engine::RoutineHandle setUp = board.StartRoutine(board._Init());
    EXPECT_TRUE(app->AdvanceUntil([&] { return !setUp.isRunning(); }, 10.0));
    return physicsSteps - before;
  }
  // A board set up and live, as a loaded level stands once play starts.
  LevelController* LiveBoard(const std::string& name) {
    LevelController* board = Board(name);
    if (!board) return nullptr;
    SetUpBoard(*board);
    game->SetLevelController(board);
    game->IsGameplay(true);
    return board;
  }

  // The sound-effect manager with its clips loaded, so the effects a board plays are counted.
  AudioManager* StartAudio() {
    AudioManager* audio = app->scene().CreateObject("AudioManager")->AddComponent<AudioManager>();
    const engine::RoutineHandle load = audio->StartRoutine(audio->Preload());
    EXPECT_TRUE(app->AdvanceUntil([&] { return !load.isRunning(); }, 10.0));
    return audio;
  }

  engine::Vec2 ScreenOf(engine::Vec3 world) const {
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  // A finger on plug `plug`, through the input system and the camera.
  void Press(const Plug& plug) {
    app->input().PointerDown(ScreenOf(plug.transform().position()));
    app->AdvanceFrame();
  }
  // The held finger moves over `socket` (a world point) for `frames` frames. The plug is carried
  // at the depth it has, so each frame aims at the point above the socket at the plug's height.
  void DragOver(const Plug& plug, engine::Vec3 socket, int frames = 8) {
    for (int i = 0; i < frames; ++i) {
      const engine::Vec3 above(socket.x, plug.transform().position().y, socket.z);
      app->input().PointerMove(ScreenOf(above));
      app->AdvanceFrame();
    }
  }
  void Release() {
    app->input().PointerUp(app->input().pointerPosition());
    app->AdvanceFrame();
  }
  // Press, drag over `socket` and release there, in about a sixth of a second; the glide and
  // the lowering are left to the caller.
  void PressDragRelease(const Plug& plug, engine::Vec3 socket) {
    Press(plug);
    DragOver(plug, socket);
    Release();
  }
  // Lets every plug finish its glide and lowering.
  void Settle() { app->AdvanceSeconds(0.8); }
  // Drops plug `plug` on socket number `socket` (its world position) and lets it settle.
  void DragPlug(const Plug& plug, const LevelController& board, int socket) {
    PressDragRelease(plug, board.holders[socket - 1]->transform().position());
    Settle();
  }

  int CountPulses(int milliseconds) const {
    int count = 0;
    for (const engine::HapticPulse& pulse : app->services().haptics().pulses()) {
      if (pulse.milliseconds == milliseconds) ++count;
    }
    return count;
  }
  static int CountLog(engine::LogLevel level, const std::string& fragment) {
    int count = 0;
    for (const engine::LogMessage& message : engine::Log::History()) {
      if (message.level == level && message.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
  }

  std::unique_ptr<engine::HeadlessApp> app;
  engine::Camera* camera = nullptr;
  ResourceManager* resources = nullptr;
  GameManager* game = nullptr;
  int physicsSteps = 0;
};

}  // namespace board_test
