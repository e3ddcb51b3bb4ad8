#pragma once
// A quiet headless app on a fresh data folder named after the running test, and a restart that
// quits it as a player would and opens a new one on the same folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/TestApp.h"

namespace testing_support {

class AppFixture : public testing::Test {
 protected:
  explicit AppFixture(std::string folderPrefix) : prefix_(std::move(folderPrefix)) {}

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::ClearHistory();
    app = MakeApp(prefix_ + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  engine::SettingsStore& store() { return app->store(); }
  void Restart() {
    const engine::AppConfig config = app->config();
    app->Quit();
    app.reset();
    app = std::make_unique<engine::HeadlessApp>(config);
  }

  std::unique_ptr<engine::HeadlessApp> app;

 private:
  std::string prefix_;
};

}  // namespace testing_support
