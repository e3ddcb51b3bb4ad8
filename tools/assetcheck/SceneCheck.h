#pragma once
// The scene the game starts: Scenes/Main must read, hold the game's managers, and its objects
// get the same reference and table checks as templates. Its trees stay for the checks that
// need the managers' settings (the game manager's editor switches).
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "tools/assetcheck/CheckedTree.h"
#include "tools/assetcheck/ContentRoot.h"
#include "tools/assetcheck/ProblemList.h"

class GameManager;

class SceneCheck {
 public:
  SceneCheck(ContentRoot& root, ProblemList& problems) : root_(root), problems_(problems) {}

  // Reads the scene; false (reported) when it cannot be read.
  bool Load();
  const std::vector<CheckedTree>& trees() const { return trees_; }
  // The scene's game manager, or null.
  const GameManager* game() const;

  // The scene the program starts with (as its launcher is told), and its file.
  static constexpr const char* kScenePath = "Scenes/Main";
  static std::string SceneFile() { return std::string(kScenePath) + ".scene.json"; }

 private:
  ContentRoot& root_;
  ProblemList& problems_;
  engine::Scene scene_{engine::Scene::Kind::Dormant};
  std::vector<CheckedTree> trees_;
};
