#pragma once
// Shared by the level suites: the fixture asset root, a quiet log that keeps warnings, and the
// registrations the fixture templates need.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "game/level/LevelComponents.h"

namespace level_test {

inline std::filesystem::path AssetRoot() { return std::filesystem::path(SJ_TEST_FIXTURES) / "game" / "level"; }

inline std::string LogText() {
  std::string text;
  for (const engine::LogMessage& message : engine::Log::History()) text += message.text + "\n";
  return text;
}

inline int WarningCount() {
  int count = 0;
  for (const engine::LogMessage& message : engine::Log::History()) {
    if (message.level == engine::LogLevel::Warning) ++count;
  }
  return count;
}

class QuietLog : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineComponents();
    RegisterLevelComponents();
    engine::Log::SetEcho(false);
    engine::Log::SetVerbose(true);
    engine::Log::ClearHistory();
  }
  void TearDown() override { engine::Log::SetEcho(true); }
};

}  // namespace level_test
