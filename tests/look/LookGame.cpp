/*
 * Opens the game in an offscreen front end and lets a test advance it and read its pixels. Start
 * does all the set-up, and the other methods rely on the front end it opened. Play and Still move
 * the game on without drawing; Frame then draws the state they left. Destroying the object quits
 * the app and deletes its data folder.
 */
#include "tests/look/LookGame.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/app/FrameDriver.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/SceneFile.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FieldRegistry.h"
#include "game/core/GameComponents.h"
#include "game/launch/LevelFlag.h"
#include "game/script/ScriptLaunch.h"
#include "game/script/ScriptParser.h"

namespace {

// Game time advances by this much per frame however long the frame really takes.
constexpr double kFrameStep = 1.0 / 60;

}  // namespace

std::unique_ptr<LookGame> LookGame::Start(const std::string& name, std::string* why, long level) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Log::SetEcho(false);
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  engine::AppConfig config;
  // The process id keeps test processes running at the same time out of each other's data.
  config.dataDir = std::filesystem::temp_directory_path() / ("sj-look-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(config.dataDir);
  std::filesystem::create_directories(config.dataDir);
  config.assetRoot = SJ_ASSETS;
  // A fixed seed makes the app's random choices repeat from run to run.
  config.seeded = true;
  config.seed = 7;
  std::unique_ptr<LookGame> game(new LookGame());
  game->frontEnd_ = engine::DesktopFrontEnd::Open(config, "Socket Jam", why, engine::SurfaceSize{540, 960});
  if (!game->frontEnd_) return nullptr;
  engine::Application& app = game->app();
  app.drawOnDemand = true;
  if (!engine::LoadSceneFile(config.assetRoot / "Scenes" / "Main.scene.json", app.scene(), app.assets().Resolver(),
                             why)) {
    // Dropping the half-started game runs the destructor, which closes the window and removes the
    // data folder.
    return nullptr;
  }
  if (level > 0) {
    if (std::string problem = ApplyLevelFlag(app, level); !problem.empty()) {
      *why = problem;
      return nullptr;
    }
  }
  return game;
}

LookGame::~LookGame() {
  if (!frontEnd_) return;
  // Copied now, because the config goes away with the front end, and the folder is removed only
  // after the app has closed.
  const std::filesystem::path data = app().config().dataDir;
  app().Quit();
  frontEnd_.reset();
  std::filesystem::remove_all(data);
  engine::Log::SetEcho(true);
}

std::string LookGame::Play(const std::string& lines) {
  std::string error;
  std::optional<Script> script = ScriptParser::Parse(lines, "look", &error);
  if (!script) return error;
  std::unique_ptr<engine::FrameDriver> driver =
      MakeScriptDriver(app(), std::make_shared<const Script>(std::move(*script)));
  while (driver->Step()) app().RunFrame(kFrameStep);
  // Finish gives the script's verdict once Step has no more frames to ask for.
  return driver->Finish() == 0 ? std::string() : "the script failed at the line printed above";
}

GalleryPicture LookGame::Frame() {
  app().DrawCurrent();
  GalleryPicture picture;
  app().renderer().ReadPixels(&picture.rgba, &picture.width, &picture.height);
  return picture;
}

void LookGame::Still() { app().RunFrame(0); }

engine::Vec3 LookGame::OnScreen(engine::Vec3 world) const {
  const engine::Camera* camera = engine::Camera::Main();
  // With no main camera the point lies outside every picture, at -1, -1.
  return camera ? camera->WorldToScreenPoint(world) : engine::Vec3{-1, -1, -1};
}
