/*
 * Ties the player to its report on stdout and hands both out as one frame driver, which passes
 * each step to the player.
 */
#include "game/autoplay/AutoplayLaunch.h"

#include <cstdio>
#include <iostream>

#include "engine/app/FrameDriver.h"
#include "game/autoplay/AutoplayReport.h"

namespace {

class AutoplayDriver final : public engine::FrameDriver {
 public:
  AutoplayDriver(engine::Application& app, const AutoplayOptions& options)
      : report_(std::cout), player_(app, options, report_) {}

  bool Step() override { return player_.Step(); }
  int Finish() override {
    const int status = player_.Finish();
    if (status != 0) std::fprintf(stderr, "autoplay: %s\n", player_.failure().c_str());
    return status;
  }

 private:
  // Declared before player_, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  AutoplayReport report_;
  AutoPlayer player_;
};

}  // namespace

std::unique_ptr<engine::FrameDriver> MakeAutoplayDriver(engine::Application& app, const AutoplayOptions& options) {
  return std::make_unique<AutoplayDriver>(app, options);
}
