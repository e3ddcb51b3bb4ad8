#pragma once
// A headless application on a fresh temporary data folder, for tests that need frames.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/base/Log.h"

namespace testing_support {

inline std::filesystem::path FreshFolder(const std::string& name) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("sj-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

inline std::unique_ptr<engine::HeadlessApp> MakeApp(const std::string& name,
                                                    std::filesystem::path assets = {}) {
  engine::AppConfig config;
  config.dataDir = FreshFolder(name);
  config.assetRoot = assets.empty() ? config.dataDir / "assets" : assets;
  config.seeded = true;
  return std::make_unique<engine::HeadlessApp>(config);
}

}  // namespace testing_support
