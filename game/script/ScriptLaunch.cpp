/*
 * Lets the frame loop play a script: each step goes straight to the runner, and the finish turns
 * the runner's result into one printed line and an exit status.
 */
#include "game/script/ScriptLaunch.h"

#include <cstdio>
#include <utility>

#include "engine/app/Application.h"
#include "engine/app/FrameDriver.h"
#include "game/script/ScriptRunner.h"

namespace {

class ScriptDriver final : public engine::FrameDriver {
 public:
  ScriptDriver(engine::Application& app, std::shared_ptr<const Script> script)
      : app_(app), script_(std::move(script)), runner_(app, *script_) {}

  bool Step() override { return runner_.Step(); }
  int Finish() override {
    const int status = runner_.Finish();
    if (status != 0) {
      std::fprintf(stderr, "%s\n", runner_.failure().c_str());
      return status;
    }
    std::printf("%s: %d lines ran, %d expectations held (%.2f s of game time)\n", script_->source.c_str(),
                runner_.linesRun(), runner_.expectationsHeld(), app_.clock().time());
    return 0;
  }

 private:
  engine::Application& app_;
  // Must stay declared before runner_: the runner is built from *script_, so the pointer has to be
  // set first and released last.
  std::shared_ptr<const Script> script_;
  ScriptRunner runner_;
};

}  // namespace

std::unique_ptr<engine::FrameDriver> MakeScriptDriver(engine::Application& app, std::shared_ptr<const Script> script) {
  return std::make_unique<ScriptDriver>(app, std::move(script));
}
