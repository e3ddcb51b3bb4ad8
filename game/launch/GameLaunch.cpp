/*
 * Builds the engine's launch options for the game and turns one command line into one run. The
 * prepare callback reads the flags and moves them into a run object. That object parses the script
 * file in Load, then in Configure applies the level flag and makes the frame driver. Load has to
 * come first, because Configure makes a script driver only from the script that Load kept.
 */
#include "game/launch/GameLaunch.h"

#include <memory>
#include <utility>

#include "engine/app/FrameDriver.h"
#include "game/autoplay/AutoplayLaunch.h"
#include "game/core/GameComponents.h"
#include "game/inspect/StateDump.h"
#include "game/launch/GameFlags.h"
#include "game/launch/LevelFlag.h"
#include "game/script/ScriptLaunch.h"
#include "game/script/ScriptParser.h"

namespace {

class GameLaunchRun final : public engine::GameRun {
 public:
  explicit GameLaunchRun(GameFlags flags) : flags_(std::move(flags)) {}

  std::string driverFlag() const override {
    if (!flags_.script.empty()) return "--script";
    if (flags_.autoplay) return "--autoplay";
    return {};
  }

  // An empty string means success here and in Configure; other text is the error. A run without a
  // script has nothing to read and succeeds at once.
  std::string Load() override {
    if (flags_.script.empty()) return {};
    std::string error;
    std::optional<Script> script = ScriptParser::Load(flags_.script, &error);
    if (!script) return error;
    script_ = std::make_shared<const Script>(std::move(*script));
    return {};
  }

  // The level goes first, so a refused map ends the call before a driver is made. With neither a
  // script nor autoplay, driver is left as the caller passed it.
  std::string Configure(engine::Application& app, std::unique_ptr<engine::FrameDriver>* driver) override {
    if (flags_.level) {
      if (std::string problem = ApplyLevelFlag(app, *flags_.level); !problem.empty()) return problem;
    }
    if (script_) *driver = MakeScriptDriver(app, script_);
    if (flags_.autoplay) {
      AutoplayOptions options;
      // The flag carries the board count, so it is the flag's presence that turns autoplay on.
      options.boards = *flags_.autoplay;
      options.blunder = flags_.blunder;
      const std::optional<AutoplayMode> mode = AutoPlayer::ModeFromName(flags_.mode);
      if (!mode) return "--mode: '" + flags_.mode + "' is not a mode the player knows";
      options.mode = *mode;
      *driver = MakeAutoplayDriver(app, options);
    }
    return {};
  }

 private:
  GameFlags flags_;
  std::shared_ptr<const Script> script_;
};

}  // namespace

engine::LaunchOptions GameLaunchOptions() {
  engine::LaunchOptions options;
  options.programName = "socketjam";
  options.windowTitle = "Socket Jam";
  options.dataFolderName = "socketjam";
  options.startScene = "Scenes/Main";
  options.registerComponents = RegisterGameComponents;
  options.dumpState = WriteGameState;
  options.declareFlags = GameFlags::Declare;
  options.prepare = [](const engine::CommandLine& line, std::string* error) -> std::unique_ptr<engine::GameRun> {
    std::optional<GameFlags> flags = GameFlags::Read(line, error);
    // A null run tells the engine that the flags were refused; Read was given error for the
    // reason.
    if (!flags) return nullptr;
    return std::make_unique<GameLaunchRun>(std::move(*flags));
  };
  return options;
}
