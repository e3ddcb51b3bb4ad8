#pragma once
// The frame loop. One frame, in this order (everything in the game depends on it):
//
//   1. clock       real time advances by the frame's length; game time by that times timeScale
//   2. input       pointer and key events are polled and dispatched           (PollInput hook)
//   3. assets      async loads and data fetches requested earlier are published as done
//   4. fixed steps Start of components woken since last frame; then, while the game clock owes
//                  a 0.02 s step: FixedUpdate of components, the physics step (ropes), then
//                  routines waiting for a physics step
//   5. update      Start of components woken during the fixed steps, then Update of all
//   6. routines    waiting on game seconds, real seconds, the next frame or a condition
//   7. tweens      advance (game-time tweens by the scaled delta, unscaled ones by real time)
//   8. late work   LateUpdate of components, then objects destroyed this frame are freed
//   9. store       the settings store flushes if anything was written this frame
//  10. render      the backend draws the scene                                    (Render hook)
//
// Front-ends (headless, desktop, web) own an Application and call RunFrame with the frame's
// real length; they differ only in where that length, input and drawing come from.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"

namespace engine {

class AppDataFolder;
class AssetStore;
class SettingsStore;
class Tweener;

struct AppConfig {
  std::filesystem::path assetRoot;   // where templates, clips, sprites and tables live
  std::filesystem::path dataDir;     // saved data (settings store, analytics)
  std::uint64_t seed = 0;
  bool seeded = false;
};

class Application {
 public:
  explicit Application(AppConfig config);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs one frame that took `realDelta` seconds, in the order written above.
  void RunFrame(double realDelta);
  // Saves what is pending; the front-end calls it once when the run ends.
  void Quit();

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Scene& scene() { return *scene_; }
  Tweener& tweener() { return *tweener_; }
  AssetStore& assets() { return *assets_; }
  AppDataFolder& dataFolder() { return *dataFolder_; }
  SettingsStore& store() { return *store_; }
  const AppConfig& config() const { return config_; }

  // Hooks for the layers that later issues add (input devices, physics, a renderer).
  std::function<void()> pollInput;
  std::function<void()> physicsStep;
  std::function<void()> render;

  static Application* Current();

 private:
  AppConfig config_;
  Clock clock_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Tweener> tweener_;
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<AppDataFolder> dataFolder_;
  std::unique_ptr<SettingsStore> store_;
  bool quit_ = false;
};

}  // namespace engine
