#include "engine/app/Application.h"

#include "engine/asset/AppDataFolder.h"
#include "engine/asset/AssetStore.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweener.h"

namespace engine {
namespace {
Application* currentApplication = nullptr;
}  // namespace

Application::Application(AppConfig config)
    : config_(std::move(config)),
      scene_(std::make_unique<Scene>(Scene::Kind::Live)),
      tweener_(std::make_unique<Tweener>()),
      assets_(std::make_unique<AssetStore>(config_.assetRoot)),
      dataFolder_(std::make_unique<AppDataFolder>(config_.assetRoot / "Data")),
      store_(std::make_unique<SettingsStore>(config_.dataDir / "settings.db")) {
  if (config_.seeded) Random::Seed(config_.seed);
  currentApplication = this;
  Clock::SetMain(&clock_);
  Scene::SetCurrent(scene_.get());
  Tweener::SetMain(tweener_.get());
  AssetStore::SetMain(assets_.get());
  AppDataFolder::SetMain(dataFolder_.get());
  SettingsStore::SetMain(store_.get());
}

Application::~Application() {
  Quit();
  // The scene goes first: OnDestroy hooks may still reach the store, tweens or assets.
  scene_.reset();
  if (currentApplication == this) currentApplication = nullptr;
  Clock::SetMain(nullptr);
  Scene::SetCurrent(nullptr);
  Tweener::SetMain(nullptr);
  AssetStore::SetMain(nullptr);
  AppDataFolder::SetMain(nullptr);
  SettingsStore::SetMain(nullptr);
}

Application* Application::Current() { return currentApplication; }

void Application::RunFrame(double realDelta) {
  clock_.BeginFrame(realDelta);
  if (pollInput) pollInput();
  assets_->CompletePending();
  dataFolder_->CompletePending();

  scene_->RunStarts();
  while (clock_.TakeFixedStep()) {
    scene_->RunFixedUpdate();
    if (physicsStep) physicsStep();
    scene_->routines().ResumePhysicsWaiters();
  }

  scene_->RunStarts();
  scene_->RunUpdate();
  scene_->routines().ResumeTimedWaiters(clock_);
  tweener_->Update(clock_.deltaTime(), clock_.realDeltaTime());

  scene_->RunLateUpdate();
  scene_->FreeDestroyed();
  if (store_->HasPendingWrites()) store_->Flush();
  if (render) render();
}

void Application::Quit() {
  if (quit_) return;
  quit_ = true;
  if (store_->HasPendingWrites()) store_->Flush();
}

}  // namespace engine
