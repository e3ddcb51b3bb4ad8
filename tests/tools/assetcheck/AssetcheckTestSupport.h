#pragma once
// Shared by the checker's tests: a fresh copy of the fixture game's content to break, and
// small editors for the JSON files in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/tools/TextFiles.h"

namespace assetcheck_test {

inline const std::filesystem::path kPlayFixture = SJ_PLAY_FIXTURE;

// A copy of the fixture game under the test output folder, made afresh.
inline std::filesystem::path FixtureCopy(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(SJ_ASSETCHECK_TEST_OUTPUT) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder.parent_path());
  std::filesystem::copy(kPlayFixture, folder, std::filesystem::copy_options::recursive);
  return folder;
}

using tools_test::ReadText;
using tools_test::WriteText;

// Reads the JSON file, lets `edit` change it, writes it back.
inline void EditJson(const std::filesystem::path& path, const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json document = nlohmann::json::parse(ReadText(path));
  edit(document);
  WriteText(path, document.dump(1));
}

// The object of a template tree at `path` below `node` ("SetBlue/Plug1"); fails the test when
// there is none.
inline nlohmann::json& Child(nlohmann::json& node, const std::string& path) {
  nlohmann::json* at = &node;
  std::size_t begin = 0;
  while (begin < path.size()) {
    const std::size_t slash = path.find('/', begin);
    const std::string name = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
    nlohmann::json* found = nullptr;
    for (nlohmann::json& child : (*at)["children"]) {
      if (child.value("name", "") == name) found = &child;
    }
    if (!found) {
      ADD_FAILURE() << "no object " << path;
      return node;
    }
    at = found;
    begin = slash == std::string::npos ? path.size() : slash + 1;
  }
  return *at;
}

// The fields of the first component of `type` on the object.
inline nlohmann::json& Fields(nlohmann::json& object, const std::string& type) {
  for (nlohmann::json& component : object["components"]) {
    if (component.value("type", "") == type) return component["fields"];
  }
  ADD_FAILURE() << "no component " << type;
  return object;
}

}  // namespace assetcheck_test
