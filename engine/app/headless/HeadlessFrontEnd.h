#pragma once
// The headless front-end: a HeadlessApp on its deterministic clock. A run with an end (a frame
// budget, a driver) goes as fast as the CPU allows; a run without one keeps a steady pace of
// real time instead of spinning a core, until SIGINT or SIGTERM stops it.
#include "engine/app/FrontEnd.h"
#include "engine/app/headless/HeadlessApp.h"

namespace engine {

class HeadlessFrontEnd final : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(AppConfig config) : app_(std::move(config)) {}

  Application& app() override { return app_; }
  void Run(RunSchedule& schedule) override;

 private:
  HeadlessApp app_;
};

}  // namespace engine
