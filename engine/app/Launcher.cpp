#include "engine/app/Launcher.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/FrameDriver.h"
#include "engine/app/FrontEnd.h"
#include "engine/app/RunSchedule.h"
#include "engine/app/Screenshot.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/SceneFile.h"
#include "engine/base/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/render/Display.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {
namespace {

std::filesystem::path DefaultAssetRoot(const char* argv0) {
  std::error_code error;
  std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) binary = std::filesystem::absolute(argv0, error);
  return binary.parent_path() / "assets";
}

// The app's settings from the flags; the seed from the replay when it names one, else a fresh
// one when none was given (`drewSeed`).
AppConfig ConfigFor(const LaunchPlan& plan, const LaunchOptions& options, const char* argv0, bool* drewSeed) {
  const EngineFlags& flags = plan.flags;
  AppConfig config;
  config.assetRoot = flags.assetRoot.empty() ? DefaultAssetRoot(argv0) : flags.assetRoot;
  config.dataDir = flags.dataDir.empty() ? EngineFlags::DefaultDataDir(options.dataFolderName) : flags.dataDir;
  config.seeded = flags.seed.has_value();
  config.seed = flags.seed.value_or(0);
  if (plan.replay && plan.replay->seed()) {
    // A replay draws what the recorded run drew, unless told otherwise.
    if (!flags.seed) {
      config.seeded = true;
      config.seed = *plan.replay->seed();
    } else if (*flags.seed != *plan.replay->seed()) {
      Log::Warning("--seed " + std::to_string(*flags.seed) + " is not the recording's seed " +
                   std::to_string(*plan.replay->seed()) + "; the replay may go another way");
    }
  }
  if (!config.seeded) {
    // Every run draws from a seed of its own, named in the log and in a recording, so any run a
    // player reports can be played again.
    config.seeded = true;
    config.seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
    *drewSeed = true;
  }
  config.adMode = flags.ads;
  config.recordAudio = flags.recordAudio;
  config.unheardAudio = flags.headless;  // no sound card: only a recording is mixed
  config.unseenFrames = flags.headless;   // no window: nothing is drawn
  return config;
}

}  // namespace

LaunchPlan::LaunchPlan() = default;
LaunchPlan::~LaunchPlan() = default;
LaunchPlan::LaunchPlan(LaunchPlan&&) noexcept = default;
LaunchPlan& LaunchPlan::operator=(LaunchPlan&&) noexcept = default;

CommandLine DeclareFlags(const LaunchOptions& options) {
  CommandLine line;
  EngineFlags::Declare(line, options.dataFolderName);
  if (options.declareFlags) {
    line.Section("game flags:");
    options.declareFlags(line);
  }
  return line;
}

std::optional<LaunchPlan> PlanLaunch(const std::vector<std::string>& args, const LaunchOptions& options,
                                     std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  LaunchPlan plan;
  plan.line = DeclareFlags(options);
  if (!plan.line.Parse(args, error)) return std::nullopt;
  std::optional<EngineFlags> flags = EngineFlags::Read(plan.line, error);
  if (!flags) return std::nullopt;
  plan.flags = std::move(*flags);
  if (plan.flags.help) return plan;
  if (!plan.flags.dumpState.empty() && !options.dumpState) {
    *error = "--dump-state: this program has no state dump";
    return std::nullopt;
  }
  if (options.prepare) {
    plan.game = options.prepare(plan.line, error);
    if (!plan.game) return std::nullopt;
  }
  const std::string driver = plan.game ? plan.game->driverFlag() : std::string();
  if (!driver.empty() && !plan.flags.replay.empty()) {
    *error = driver + " and --replay both drive the input; give one of them";
    return std::nullopt;
  }
  // What the flags name is read whole before anything starts: a malformed line stops here.
  if (!plan.flags.replay.empty()) {
    plan.replay = InputReplay::Load(plan.flags.replay, error);
    if (!plan.replay) {
      *error = "--replay: " + *error;
      return std::nullopt;
    }
  }
  if (plan.game) {
    if (std::string problem = plan.game->Load(); !problem.empty()) {
      *error = std::move(problem);
      return std::nullopt;
    }
  }
  return plan;
}

std::unique_ptr<LaunchedRun> StartRun(int argc, char** argv, const LaunchOptions& options,
                                      const FrontEndMaker& makeFrontEnd, int* status) {
  const char* program = options.programName.c_str();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  std::optional<LaunchPlan> plan = PlanLaunch(args, options, &error);
  if (!plan) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    *status = 2;
    return nullptr;
  }
  const EngineFlags& flags = plan->flags;
  if (flags.help) {
    std::fputs(plan->line.HelpText(options.programName + " [flags]").c_str(), stdout);
    *status = 0;
    return nullptr;
  }

  bool drewSeed = false;
  const AppConfig config = ConfigFor(*plan, options, argc > 0 ? argv[0] : "", &drewSeed);
  if (!std::filesystem::is_directory(config.assetRoot)) {
    std::fprintf(stderr, "%s: asset folder not found: %s\n", program, config.assetRoot.c_str());
    *status = 1;
    return nullptr;
  }

  RegisterEngineComponents();
  if (options.registerComponents) options.registerComponents();

  std::unique_ptr<LaunchedRun> run(new LaunchedRun());
  run->programName_ = options.programName;
  run->dumpState_ = options.dumpState;
  run->frontEnd_ = makeFrontEnd(config, flags, &error);
  if (!run->frontEnd_) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    *status = 2;
    return nullptr;
  }
  if (drewSeed) Log::Info("Random seed " + std::to_string(config.seed) + " (give --seed to choose one)");
  Application& app = run->frontEnd_->app();
  app.drawOnDemand = flags.drawOnDemand;
  const std::filesystem::path sceneFile = config.assetRoot / (options.startScene + ".scene.json");
  if (!LoadSceneFile(sceneFile, app.scene(), app.assets().Resolver(), &error)) {
    Log::Error("Cannot start: " + error);
    *status = 1;
    return nullptr;
  }

  // Both sit on the input system, so any front-end records and replays the same way; declared
  // after the front-end, they let go of its app's input before it goes.
  run->replay_ = std::move(plan->replay);
  if (!flags.recordInput.empty()) {
    run->recorder_ = InputRecorder::Open(flags.recordInput, &error);
    if (!run->recorder_) {
      std::fprintf(stderr, "%s: --record-input: %s\n", program, error.c_str());
      *status = 2;
      return nullptr;
    }
    run->recorder_->Start(config.seed);
    run->recorder_->Attach(app.input(), app.clock());
  }
  if (run->replay_) run->replay_->Attach(app.input(), app.clock());

  if (plan->game) {
    if (const std::string problem = plan->game->Configure(app, &run->driver_); !problem.empty()) {
      std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
      *status = 2;
      return nullptr;
    }
  }

  // A replay lasts as long as the recorded run did, and --frames more.
  std::optional<long> budget = flags.frames;
  if (run->replay_) {
    // The recording's last frame is at most the largest long; --frames more stops there.
    const long recorded = static_cast<long>(run->replay_->endFrame());
    const long more = flags.frames.value_or(0);
    budget = more > std::numeric_limits<long>::max() - recorded ? std::numeric_limits<long>::max() : recorded + more;
  }
  const bool reproducible = run->driver_ || run->replay_ || run->recorder_;
  run->schedule_ = std::make_unique<RunSchedule>(app, run->driver_.get(), budget, reproducible);
  run->plan_ = std::move(*plan);
  return run;
}

LaunchedRun::LaunchedRun() = default;
LaunchedRun::~LaunchedRun() = default;

bool LaunchedRun::DumpState(const std::filesystem::path& file, std::string* error) {
  if (!dumpState_) {
    *error = "this program has no state dump";
    return false;
  }
  return dumpState_(frontEnd_->app(), file, error);
}

int LaunchedRun::Finish() {
  Application& app = frontEnd_->app();
  app.Quit();
  const EngineFlags& flags = plan_.flags;
  const char* program = programName_.c_str();

  // At quit: the recording gets its end line, the state dump and the screenshot are written.
  bool finished = true;
  if (recorder_) recorder_->Finish();
  if (!flags.dumpState.empty()) {
    std::string problem;
    if (!dumpState_(app, flags.dumpState, &problem)) {
      Log::Error(problem);
      finished = false;
    }
  }
  if (!flags.screenshot.empty()) {
    std::string problem;
    if (!WriteScreenshot(app, flags.screenshot, &problem)) {
      Log::Error("--screenshot: " + problem);
      finished = false;
    }
  }
  if (!driver_) {
    // A driver reports on its own; nothing else goes on stdout then.
    std::printf("%s: ran %ld frames (%.2f s of game time), %zu objects in the scene\n", program,
                schedule_->framesRun(), app.clock().time(), app.scene().objectCount());
  }
  return finished ? schedule_->status() : 1;
}

}  // namespace engine
