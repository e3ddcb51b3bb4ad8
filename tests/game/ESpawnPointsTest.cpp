/*
 * Exercises how E_SpawnPoints fills its points list from the objects below its owner. Each test
 * sets up a hierarchy, by hand or from a template, runs a frame and compares the collected names
 * in order through PointNames. The frame matters: the list is filled when the app advances, not
 * when the component is added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "game/level/E_SpawnPoints.h"
#include "tests/engine/TestApp.h"
#include "tests/game/LevelTestSupport.h"

namespace {

std::vector<std::string> PointNames(const E_SpawnPoints& spawns) {
  std::vector<std::string> names;
  for (const auto& point : spawns.points) names.push_back(point ? point->gameObject().name() : "<none>");
  return names;
}

}  // namespace

class ESpawnPoints : public level_test::QuietLog {};

TEST_F(ESpawnPoints, CollectsActiveDescendantsNamedOtherwiseBeforeTheFirstFrame) {
  auto app = testing_support::MakeApp("spawn-points");
  engine::Scene& scene = app->scene();
  engine::GameObject* root = scene.CreateObject("Spawns");
  engine::Transform* a = &scene.CreateObject("A", &root->transform())->transform();
  scene.CreateObject("A1", a);
  scene.CreateObject("Spawns", &root->transform());  // same name as the owner: left out
  engine::GameObject* hidden = scene.CreateObject("Hidden", &root->transform());
  scene.CreateObject("UnderHidden", &hidden->transform());
  // UnderHidden is never switched off itself; its absence below shows that an inactive parent
  // takes its whole branch out.
  hidden->SetActive(false);
  scene.CreateObject("B", &root->transform());

  auto* spawns = root->AddComponent<E_SpawnPoints>();
  EXPECT_TRUE(spawns->points.empty());
  app->AdvanceFrame();
  // Parents come before their children and siblings keep creation order: A, then its child A1,
  // then B.
  EXPECT_EQ(PointNames(*spawns), (std::vector<std::string>{"A", "A1", "B"}));
  // Collecting appends, so a second pass would leave six entries instead of three.
  app->AdvanceFrames(3);
  EXPECT_EQ(spawns->points.size(), 3u) << "filled once";
}

TEST_F(ESpawnPoints, AppendsToPointsAlreadySet) {
  auto app = testing_support::MakeApp("spawn-points-append");
  engine::GameObject* root = app->scene().CreateObject("Root");
  engine::GameObject* elsewhere = app->scene().CreateObject("Elsewhere");
  app->scene().CreateObject("Child", &root->transform());
  auto* spawns = root->AddComponent<E_SpawnPoints>();
  // Elsewhere is not below Root, so only this line can put it in the list, and it must stay ahead
  // of the collected Child.
  spawns->points.emplace_back(&elsewhere->transform());
  app->AdvanceFrame();
  EXPECT_EQ(PointNames(*spawns), (std::vector<std::string>{"Elsewhere", "Child"}));
}

TEST_F(ESpawnPoints, CopyOfATemplateCollectsItsOwnChildren) {
  auto app = testing_support::MakeApp("spawn-points-template", level_test::AssetRoot());
  const auto board = engine::AssetStore::Main().Load<engine::Template>("Prefabs/Level/Board");
  ASSERT_NE(board, nullptr) << level_test::LogText();
  engine::GameObject* copy = engine::Instantiate(*board);
  ASSERT_NE(copy, nullptr);
  app->AdvanceFrame();
  const auto* spawns = copy->GetComponent<E_SpawnPoints>();
  ASSERT_NE(spawns, nullptr);
  EXPECT_EQ(PointNames(*spawns), (std::vector<std::string>{"Spawn1", "Spawn1a", "Spawn3"}));
  EXPECT_TRUE(board->root()->GetComponent<E_SpawnPoints>()->points.empty()) << "the template stays dormant";
}
