/*
 * Checks that the level components can be filled from asset templates. The first test asks the
 * field registry for each type by name and reads its field list; the second loads a template,
 * instantiates it and reads the values off the copy. The second needs a running app, since the
 * asset store it uses is rooted in the test asset folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "engine/scene/ComponentType.h"
#include "game/level/E_SpawnPoints.h"
#include "game/level/Floor.h"
#include "game/level/MapController.h"
#include "tests/engine/TestApp.h"
#include "tests/game/LevelTestSupport.h"

class LevelComponents : public level_test::QuietLog {};

TEST_F(LevelComponents, TemplatesNameTheTypesAndTheirFields) {
  const engine::FieldRegistry& registry = engine::FieldRegistry::Instance();
  const engine::ComponentType* floor = registry.Find("Floor");
  ASSERT_NE(floor, nullptr);
  // Lookup by name and lookup by C++ type must return the same entry, not merely equal ones.
  EXPECT_EQ(floor, registry.Find<Floor>());
  EXPECT_EQ(floor->FieldNames(), "x, y");
  ASSERT_NE(registry.Find("MapController"), nullptr);
  EXPECT_EQ(registry.Find("MapController")->FieldNames(), "level");
  ASSERT_NE(registry.Find("E_SpawnPoints"), nullptr);
  EXPECT_EQ(registry.Find("E_SpawnPoints")->FieldNames(), "points");
}

TEST_F(LevelComponents, FloorFieldsComeFromTheTemplateAndCopy) {
  auto app = testing_support::MakeApp("level-components", level_test::AssetRoot());
  const auto lamp = engine::AssetStore::Main().Load<engine::Template>("Prefabs/Level/Lamp");
  ASSERT_NE(lamp, nullptr) << level_test::LogText();
  engine::GameObject* copy = engine::Instantiate(*lamp);
  ASSERT_NE(copy, nullptr);
  const Floor* floor = copy->GetComponent<Floor>();
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->x, 2);
  // A negative value as well as a positive one shows that the sign survives loading and copying.
  EXPECT_EQ(floor->y, -3);
}
