#pragma once
// The frame loop. One frame, in this order (everything in the game depends on it):
//
//   1. clock       real time advances by the frame's length; game time by that times timeScale
//   2. input       the front-end queues its events (pollInput hook), then the input system
//                  dispatches them: UI raycast targets first, else colliders via the main camera
//   3. assets      async loads and data fetches requested earlier are published as done
//   4. fixed steps Start of components woken since last frame; then, while the game clock owes
//                  a 0.02 s step: FixedUpdate of components, the rope step (and physicsStep
//                  hook), then routines waiting for a physics step
//   5. update      Start of components woken during the fixed steps, then Update of all
//   6. routines    waiting on game seconds, real seconds, the next frame or a condition;
//                  then the services deliver their notifications (ads, social)
//   7. tweens      advance (game-time tweens by the scaled delta, unscaled ones by real time)
//   8. late work   LateUpdate of components, then objects destroyed this frame are freed
//   9. store       the settings store flushes if anything was written this frame
//  10. audio       the audio system catches up with the frame (the headless device mixes
//                  exactly the frame's real length, or keeps its time when nobody listens)
//  11. render      the scene is extracted into a RenderFrame (FrameExtractor.h), which the
//                  backend draws, unless it wants no frames (render hook after); with
//                  drawOnDemand, only when DrawCurrent asks for it (a screenshot), since nothing
//                  in the game reads what is drawn
//
// Front-ends (headless, desktop, web) own an Application, hand it the renderer and the audio
// device they draw and play with, and call RunFrame with the frame's real length; they differ
// only in where that length, input and drawing come from. Between two frames they give a
// driver of the input, if the run has one, its step (FrameDriver.h, RunSchedule.h).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "engine/render/FrameExtractor.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/Scene.h"

namespace engine {

class AppDataFolder;
class AssetStore;
class AudioDevice;
class AudioSystem;
class Display;
class InputSystem;
class Renderer;
class Services;
class SettingsStore;
class Tweener;

struct AppConfig {
  std::filesystem::path assetRoot;   // where templates, clips, sprites and tables live
  std::filesystem::path dataDir;     // saved data (settings store, analytics)
  std::uint64_t seed = 0;
  bool seeded = false;
  std::string adMode = "ready";             // how the local ad service answers: ready|none|fail
  // What the front-end picks its audio device by. recordAudio: the mix is written to this WAV
  // file. unheardAudio: nobody listens (the headless game), so the null device keeps the
  // voices' time without mixing samples (source meters read silence); a recording is always
  // mixed.
  std::filesystem::path recordAudio;
  bool unheardAudio = false;
  // Nobody looks (the headless game): no frame is extracted for the null backend, whose record
  // only tests read, and nothing drawn-only is kept up (a rope's tube).
  bool unseenFrames = false;
};

class Application {
 public:
  // The front-end's renderer and audio device; without a device the audio mixes into the null
  // device. The renderer is required.
  Application(AppConfig config, std::unique_ptr<Renderer> renderer, std::unique_ptr<AudioDevice> audio);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs one frame that took `realDelta` seconds, in the order written above.
  void RunFrame(double realDelta);
  // Saves what is pending and marks the run as over. The front-end calls it when the run
  // ends; the game may call it too (a "quit" button), and the front-end then stops running
  // frames.
  void Quit();
  bool hasQuit() const { return quit_; }

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Scene& scene() { return *scene_; }
  Tweener& tweener() { return *tweener_; }
  AssetStore& assets() { return *assets_; }
  AppDataFolder& dataFolder() { return *dataFolder_; }
  SettingsStore& store() { return *store_; }
  Display& display() { return *display_; }
  InputSystem& input() { return *input_; }
  Services& services() { return *services_; }
  AudioSystem& audio() { return *audio_; }
  Renderer& renderer() { return *renderer_; }
  // What the last frame drew, as the backend was given it.
  const RenderFrame& lastFrame() const { return frame_; }
  // Frames are not drawn as they end, only when DrawCurrent is called: for runs whose only
  // output is the pictures they save (a gallery of screenshots), which then cost a drawn frame
  // per picture instead of one per frame. The game runs exactly as it does when drawn.
  bool drawOnDemand = false;
  // Draws the scene as the last frame left it, unless that frame was drawn already.
  void DrawCurrent();
  const AppConfig& config() const { return config_; }

  // Hooks for front-ends and later layers (a window's event pump, extra physics, overlays).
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
  std::unique_ptr<Display> display_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<Renderer> renderer_;
  FrameExtractor extractor_;
  RenderFrame frame_;
  bool drawn_ = false;  // the scene as it stands is what the renderer drew last
  bool quit_ = false;
};

}  // namespace engine
