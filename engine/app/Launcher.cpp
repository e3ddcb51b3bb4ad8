#include "engine/app/Launcher.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/SceneFile.h"
#include "engine/base/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {
namespace {

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

std::filesystem::path DefaultAssetRoot(const char* argv0) {
  std::error_code error;
  std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) binary = std::filesystem::absolute(argv0, error);
  return binary.parent_path() / "assets";
}

}  // namespace

int Launch(int argc, char** argv, const LaunchOptions& options) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  std::optional<CommandLine> line = CommandLine::Parse(args, &error);
  if (!line) {
    std::fprintf(stderr, "%s: %s\n", options.programName.c_str(), error.c_str());
    return 2;
  }
  if (line->help) {
    std::fputs(CommandLine::HelpText().c_str(), stdout);
    return 0;
  }
  if (!line->headless) {
    Log::Info("There is no window front-end yet; running headless.");
  }
  if (!line->dumpState.empty() && !options.dumpState) {
    std::fprintf(stderr, "%s: --dump-state: this program has no state dump\n", options.programName.c_str());
    return 2;
  }
  // A recording is read whole before anything starts: a malformed line stops the run here.
  std::unique_ptr<InputReplay> loadedReplay;
  if (!line->replay.empty()) {
    loadedReplay = InputReplay::Load(line->replay, &error);
    if (!loadedReplay) {
      std::fprintf(stderr, "%s: --replay: %s\n", options.programName.c_str(), error.c_str());
      return 2;
    }
  }
  if (line->autoplay && !options.autoplay) {
    std::fprintf(stderr, "%s: --autoplay: this program has no built-in player\n", options.programName.c_str());
    return 2;
  }
  if (line->autoplay && !line->replay.empty()) {
    std::fprintf(stderr, "%s: --replay and --autoplay both drive the input; give one of them\n",
                 options.programName.c_str());
    return 2;
  }
  // A script is read whole before anything starts: a malformed line stops the run here.
  LaunchOptions::ScriptRun script;
  if (!line->script.empty()) {
    if (!options.loadScript) {
      std::fprintf(stderr, "%s: --script: this program runs no input scripts\n", options.programName.c_str());
      return 2;
    }
    script = options.loadScript(*line, &error);
    if (!script) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }

  AppConfig config;
  config.assetRoot = line->assetRoot.empty() ? DefaultAssetRoot(argc > 0 ? argv[0] : "") : line->assetRoot;
  config.dataDir = line->dataDir.empty() ? CommandLine::DefaultDataDir() : line->dataDir;
  config.seeded = line->seed.has_value();
  config.seed = line->seed.value_or(0);
  if (loadedReplay && loadedReplay->seed()) {
    // A replay draws what the recorded run drew, unless told otherwise.
    if (!line->seed) {
      config.seeded = true;
      config.seed = *loadedReplay->seed();
    } else if (*line->seed != *loadedReplay->seed()) {
      Log::Warning("--seed " + std::to_string(*line->seed) + " is not the recording's seed " +
                   std::to_string(*loadedReplay->seed()) + "; the replay may go another way");
    }
  }
  if (!config.seeded) {
    // Every run draws from a seed of its own, named in the log and in a recording, so any run a
    // player reports can be played again.
    config.seeded = true;
    config.seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
    Log::Info("Random seed " + std::to_string(config.seed) + " (give --seed to choose one)");
  }
  config.adMode = line->ads;
  config.recordAudio = line->recordAudio;
  config.unheardAudio = true;  // headless: no sound card, so only a recording is mixed
  if (!std::filesystem::is_directory(config.assetRoot)) {
    std::fprintf(stderr, "%s: asset folder not found: %s\n", options.programName.c_str(),
                 config.assetRoot.c_str());
    return 1;
  }

  RegisterEngineComponents();
  if (options.registerComponents) options.registerComponents();

  HeadlessApp app(config);
  const std::filesystem::path sceneFile = config.assetRoot / (options.startScene + ".scene.json");
  if (!LoadSceneFile(sceneFile, app.scene(), app.assets().Resolver(), &error)) {
    Log::Error("Cannot start: " + error);
    return 1;
  }

  // Both sit on the input system, so any front-end records and replays the same way; declared
  // after the app, they let go of its input before it goes.
  std::unique_ptr<InputReplay> replay = std::move(loadedReplay);
  std::unique_ptr<InputRecorder> recorder;
  if (!line->recordInput.empty()) {
    recorder = InputRecorder::Open(line->recordInput, &error);
    if (!recorder) {
      std::fprintf(stderr, "%s: --record-input: %s\n", options.programName.c_str(), error.c_str());
      return 2;
    }
    recorder->Start(config.seed);
    recorder->Attach(app.input(), app.clock());
  }
  if (replay) replay->Attach(app.input(), app.clock());
  // At quit: the recording gets its end line and the state dump is written. False when the
  // dump could not be.
  auto finishRun = [&] {
    if (recorder) recorder->Finish();
    if (line->dumpState.empty()) return true;
    std::string problem;
    if (options.dumpState(app, line->dumpState, &problem)) return true;
    Log::Error(problem);
    return false;
  };

  if (options.configure) {
    const std::string problem = options.configure(app, *line);
    if (!problem.empty()) {
      std::fprintf(stderr, "%s: %s\n", options.programName.c_str(), problem.c_str());
      return 2;
    }
  }
  if (line->autoplay) {
    // The player prints its own report on stdout; nothing else goes there.
    const int status = options.autoplay(app, *line);
    app.Quit();
    return finishRun() ? status : 1;
  }

  if (script) {
    // The runner reports on its own; --frames N runs N frames more after the last line.
    int status = script(app);
    for (long more = 0; status == 0 && more < line->frames.value_or(0) && !app.hasQuit(); ++more) {
      app.AdvanceFrame();
    }
    app.Quit();
    return finishRun() ? status : 1;
  }

  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  long frames = 0;
  // A replay lasts as long as the recorded run did, and --frames more.
  std::optional<long> budget = line->frames;
  if (replay) {
    // The recording's last frame is at most the largest long; --frames more stops there.
    const long recorded = static_cast<long>(replay->endFrame());
    const long more = line->frames.value_or(0);
    budget = more > std::numeric_limits<long>::max() - recorded ? std::numeric_limits<long>::max() : recorded + more;
  }
  if (budget) {
    for (; frames < *budget && !stopRequested && !app.hasQuit(); ++frames) app.AdvanceFrame();
  } else {
    // No frame budget: keep a steady pace instead of spinning a core, until interrupted.
    const auto step = std::chrono::duration<double>(app.frameStep());
    auto next = std::chrono::steady_clock::now();
    while (!stopRequested && !app.hasQuit()) {
      app.AdvanceFrame();
      ++frames;
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
      std::this_thread::sleep_until(next);
    }
  }
  app.Quit();
  const bool finished = finishRun();
  std::printf("%s: ran %ld frames (%.2f s of game time), %zu objects in the scene\n",
              options.programName.c_str(), frames, app.clock().time(), app.scene().objectCount());
  return finished ? 0 : 1;
}

}  // namespace engine
