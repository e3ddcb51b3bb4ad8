/*
 * Builds the engine's systems, publishes them as the process-wide current ones, and drives them
 * through one frame at a time. The constructor wires everything up, so game code can reach the
 * clock, scene, store and the rest through their static accessors; the destructor undoes this
 * after the scene is gone. RunFrame moves the game on and ends by drawing, unless drawing is left
 * to an explicit DrawCurrent. Both share drawn_, which keeps one frame from being drawn twice.
 */
#include "engine/app/Application.h"

#include "engine/asset/AppDataFolder.h"
#include "engine/asset/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweener.h"

namespace engine {
namespace {

Application* currentApplication = nullptr;

// A misspelt mode is logged and does not stop the run.
AdMode ChosenAdMode(const std::string& name) {
  if (auto mode = AdModeFromName(name)) return *mode;
  Log::Error("Unknown ad mode '" + name + "'; the ad service answers as 'ready'");
  return AdMode::Ready;
}

// A press that no UI element takes lands on the nearest collider under the pointer, as the
// main camera sees it (only layers that camera draws can be touched).
GameObject* PickWorldObject(Vec2 screen) {
  // Null means the press hit nothing: there may be no camera or scene yet, or the ray met no
  // collider.
  Camera* camera = Camera::Main();
  Scene* scene = Scene::Current();
  if (!camera || !scene) return nullptr;
  RaycastHit hit;
  if (!Physics::Raycast(*scene, camera->ScreenPointToRay(screen), &hit, Physics::Infinity, camera->cullingMask)) {
    return nullptr;
  }
  return hit.object;
}

}  // namespace

// Members are built in the order the header declares them. config_ comes first because the asset,
// data, store and service members read it, and by then the config parameter has been moved from.
Application::Application(AppConfig config, std::unique_ptr<Renderer> renderer, std::unique_ptr<AudioDevice> audio)
    : config_(std::move(config)),
      scene_(std::make_unique<Scene>(Scene::Kind::Live)),
      tweener_(std::make_unique<Tweener>()),
      assets_(std::make_unique<AssetStore>(config_.assetRoot)),
      dataFolder_(std::make_unique<AppDataFolder>(config_.assetRoot / "Data")),
      store_(std::make_unique<SettingsStore>(config_.dataDir / "settings.db")),
      display_(std::make_unique<Display>()),
      input_(std::make_unique<InputSystem>()),
      services_(std::make_unique<Services>(config_.dataDir, ChosenAdMode(config_.adMode))),
      audio_(std::make_unique<AudioSystem>(std::move(audio))),
      renderer_(std::move(renderer)) {
  if (config_.seeded) Random::Seed(config_.seed);
  // Every run starts the sparks' stream afresh, so a run draws the same pictures every time.
  VisualRandom::Seed(config_.seeded ? config_.seed : 0x5eed5eedULL);
  // A process-wide switch, which is why the destructor turns it back on for whatever runs next.
  ParticleSystem::SetDrawn(renderer_->wantsFrames());
  currentApplication = this;
  Clock::SetMain(&clock_);
  Scene::SetCurrent(scene_.get());
  Tweener::SetMain(tweener_.get());
  AssetStore::SetMain(assets_.get());
  AppDataFolder::SetMain(dataFolder_.get());
  SettingsStore::SetMain(store_.get());
  Display::SetMain(display_.get());
  InputSystem::SetMain(input_.get());
  AudioSystem::SetMain(audio_.get());
  input_->worldPicker = PickWorldObject;
}

Application::~Application() {
  // Flushes pending settings while the store and the scene are still whole; does nothing if the
  // run has already quit.
  Quit();
  // The scene goes first: OnDestroy hooks may still reach the store, tweens, audio or assets.
  scene_.reset();
  ParticleSystem::SetDrawn(true);
  if (currentApplication == this) currentApplication = nullptr;
  Clock::SetMain(nullptr);
  Scene::SetCurrent(nullptr);
  Tweener::SetMain(nullptr);
  AssetStore::SetMain(nullptr);
  AppDataFolder::SetMain(nullptr);
  SettingsStore::SetMain(nullptr);
  Display::SetMain(nullptr);
  InputSystem::SetMain(nullptr);
  AudioSystem::SetMain(nullptr);
}

Application* Application::Current() { return currentApplication; }

void Application::RunFrame(double realDelta) {
  clock_.BeginFrame(realDelta);
  if (pollInput) pollInput();
  input_->Poll(scene_.get());
  assets_->CompletePending();
  dataFolder_->CompletePending();

  scene_->RunStarts();
  // Runs as often as game time owes: at normal speed a 0.05 s frame with nothing owed before takes
  // two steps, and a very short one may take none.
  while (clock_.TakeFixedStep()) {
    scene_->RunFixedUpdate();
    Physics::StepRopes(*scene_, static_cast<float>(Clock::FixedStep));
    if (physicsStep) physicsStep();
    // Inside the loop, so waiting routines resume once per step and find the ropes already moved.
    scene_->routines().ResumePhysicsWaiters();
  }

  scene_->RunStarts();
  scene_->RunUpdate();
  scene_->routines().ResumeTimedWaiters(clock_);
  services_->Update();
  tweener_->Update(clock_.deltaTime(), clock_.realDeltaTime());

  scene_->RunLateUpdate();
  // Comes after the last component hook and before the draw, so extraction does not meet objects
  // destroyed in this frame.
  scene_->FreeDestroyed();
  if (store_->HasPendingWrites()) store_->Flush();
  audio_->Update(clock_.realDeltaTime());
  // The scene has changed, so the previous picture no longer counts; without this DrawCurrent
  // would return at once.
  drawn_ = false;
  if (!drawOnDemand) DrawCurrent();
}

void Application::DrawCurrent() {
  if (drawn_) return;
  // A renderer that wants no frames leaves frame_ as it was, but the render hook still runs.
  if (renderer_->wantsFrames()) {
    extractor_.Extract(*scene_, *display_, frame_);
    renderer_->Draw(frame_);
  }
  if (render) render();
  drawn_ = true;
}

void Application::Quit() {
  // The game, the front-end and the destructor may all call this; only the first call acts.
  // RunFrame does not check quit_, so the front-end has to stop by itself.
  if (quit_) return;
  quit_ = true;
  if (store_->HasPendingWrites()) store_->Flush();
}

}  // namespace engine
