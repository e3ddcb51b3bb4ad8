#pragma once
// Shared by the generator tests: a fresh folder per test and the generated files by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/TextFiles.h"

namespace levelgen_test {

inline std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(SJ_TOOLS_TEST_OUTPUT) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

using tools_test::ReadText;
using tools_test::WriteText;

}  // namespace levelgen_test
