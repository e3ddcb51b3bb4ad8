#pragma once
// A headless application on a fresh temporary data folder, for tests that need frames.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/base/Log.h"
#include "tests/engine/TempFolders.h"

namespace testing_support {

// An empty temporary folder of this test, removed when the test program ends.
inline std::filesystem::path FreshFolder(const std::string& name) { return TempFolders::Fresh(name); }

inline std::unique_ptr<engine::HeadlessApp> MakeApp(const std::string& name,
                                                    std::filesystem::path assets = {}) {
  engine::AppConfig config;
  config.dataDir = FreshFolder(name);
  config.assetRoot = assets.empty() ? config.dataDir / "assets" : assets;
  config.seeded = true;
  return std::make_unique<engine::HeadlessApp>(config);
}

}  // namespace testing_support
