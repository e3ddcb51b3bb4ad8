/*
 * Checks how a level record turns into placed objects under the controller's own object. The
 * fixture fills one record with five entries, three of which lead to a usable template, and most
 * tests run the loading routine on it in a headless app. They look at the pace of building, the
 * change of units, what becomes of the caller's record, and what happens when the object is
 * destroyed midway. The last test leaves the routine out and reads a field straight from a
 * template.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "engine/routine/RoutineHandle.h"
#include "game/level/MapController.h"
#include "game/level/TemplateTable.h"
#include "tests/engine/TestApp.h"
#include "tests/game/LevelTestSupport.h"

using engine::Vec3;

namespace {

// Position, scale and rotation are in thousandths: 1500 is 1.5 units, 90000 is 90 degrees, and the
// fixed scale of 1000 comes out as 1.
E_Object Entry(int key, Vec3 p, Vec3 r = {0, 0, 0}) {
  E_Object entry;
  entry.k = key;
  entry.p = p;
  entry.s = {1000, 1000, 1000};
  entry.r = r;
  return entry;
}

// Names come in child order, so comparing the list also checks the order in which entries were
// built.
std::vector<std::string> ChildNames(const engine::Transform& parent) {
  std::vector<std::string> names;
  for (const engine::Transform* child : parent.children()) names.push_back(child->gameObject().name());
  return names;
}

}  // namespace

class MapControllerTest : public level_test::QuietLog {
 protected:
  void SetUp() override {
    // Comes first because it registers the components the fixture templates are made of.
    QuietLog::SetUp();
    app = testing_support::MakeApp("map-controller", level_test::AssetRoot());
    auto* object = app->scene().CreateObject("Map");
    object->transform().SetPosition({10, 0, 0});
    controller = object->AddComponent<MapController>();
    // Lamp's path has spaces around it and must still resolve. The Assets/Resources/ prefix must
    // go too, since the store knows templates by paths such as Prefabs/Level/Board.
    map.ds = "1;Assets/Resources/Prefabs/Level/Board|3; Assets/Resources/Prefabs/Level/Lamp |4;Prefabs/Level/Nothing";
    RegisterTemplates(map);
    // Board, a key not in the table, Lamp, a path naming no template, Lamp again.
    map.objs = {Entry(1, {0, 0, 0}), Entry(9, {0, 0, 0}), Entry(3, {1500, 0, -250}, {0, 90000, 0}),
                Entry(4, {0, 0, 0}), Entry(3, {-2000, 500, 0})};
  }

  std::unique_ptr<engine::HeadlessApp> app;
  // Owned by its object in the scene, so it must not be used once that object is destroyed.
  MapController* controller = nullptr;
  LevelControllerEnvironment map;
};

TEST_F(MapControllerTest, BuildsUnderItsOwnObjectOnePlacedEntryPerPhysicsStep) {
  std::vector<int> childrenAtStep;
  app->physicsStep = [this, &childrenAtStep] { childrenAtStep.push_back(controller->transform().childCount()); };

  const engine::RoutineHandle loading = controller->StartRoutine(controller->_LoadMap(map));
  EXPECT_EQ(controller->transform().childCount(), 1) << "the first entry is built at once";
  // The routine may end before four physics steps have gone by; the loop below runs on until a
  // fourth count shows that nothing is added afterwards.
  ASSERT_TRUE(app->AdvanceUntil([&] { return !loading.isRunning(); }, 1.0));
  while (childrenAtStep.size() < 4) app->AdvanceFrame();

  // Skipped entries cost no wait: the second step already sees the Lamp after the missing key,
  // the third the last Lamp after the path without a template, and then the routine is over.
  EXPECT_EQ(childrenAtStep, (std::vector<int>{1, 2, 3, 3}));
  EXPECT_EQ(ChildNames(controller->transform()),
            (std::vector<std::string>{"Board(Clone)", "Lamp(Clone)", "Lamp(Clone)"}));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "key 9")) << level_test::LogText();
}

TEST_F(MapControllerTest, PlacesInSceneUnitsAndLeavesTheCallersRecordAlone) {
  controller->StartRoutine(controller->_LoadMap(map));
  app->AdvanceFrames(10);
  ASSERT_EQ(controller->transform().childCount(), 3);
  const engine::Transform* lamp = controller->transform().GetChild(1);
  const Vec3 local = lamp->localPosition();
  EXPECT_NEAR(local.x, 1.5f, 1e-5f);
  EXPECT_NEAR(local.z, -0.25f, 1e-5f);
  // 10 from the controller's object plus 1.5 from the entry.
  EXPECT_NEAR(lamp->position().x, 11.5f, 1e-5f);
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  EXPECT_NEAR(std::fabs(glm::dot(lamp->rotation(), engine::QuatFromEuler({0, 90, 0}))), 1.0f, 1e-5f);
  EXPECT_NEAR(controller->transform().GetChild(2)->localPosition().y, 0.5f, 1e-5f);
  EXPECT_EQ(controller->transform().GetChild(0)->localScale(), Vec3(1, 1, 1));

  EXPECT_EQ(map.objs[2].p, Vec3(1500, 0, -250)) << "the routine worked on its own copy";
  EXPECT_EQ(map.objs[2].r, Vec3(0, 90000, 0));
}

TEST_F(MapControllerTest, StopsWhenItsObjectIsDestroyed) {
  const engine::RoutineHandle loading = controller->StartRoutine(controller->_LoadMap(map));
  ASSERT_TRUE(loading.isRunning());
  engine::Destroy(&controller->gameObject());
  // The routine ends within Destroy itself, before another frame runs.
  EXPECT_FALSE(loading.isRunning());
  app->AdvanceFrames(10);
  EXPECT_EQ(app->scene().roots().size(), 0u) << "nothing more was built";
}

TEST_F(MapControllerTest, LevelFieldIsReadFromTemplates) {
  const auto board = engine::AssetStore::Main().Load<engine::Template>("Prefabs/Level/Board");
  ASSERT_NE(board, nullptr) << level_test::LogText();
  const MapController* fromTemplate = board->root()->GetComponent<MapController>();
  ASSERT_NE(fromTemplate, nullptr);
  EXPECT_EQ(fromTemplate->level, 7);
}
