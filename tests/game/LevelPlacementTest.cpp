/*
 * Places map entries into a scene and checks where they end up. An entry's key is looked up in the
 * map's template table, the path found there is loaded and instantiated, and the entry's
 * thousandths are turned into scene units, degrees and scale factors on the new object.
 * PlaceObject does all of this in one call; InstantiateMapObject and ApplyMapPlacement do it in
 * two, so that a caller can set the parent in between. The table must be registered before either
 * road is taken. Placing rewrites the entry itself, while a skipped entry stays as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/AppDataFolder.h"
#include "engine/scene/GameObject.h"
#include "game/level/Floor.h"
#include "game/level/MapFile.h"
#include "game/level/MapPlacement.h"
#include "game/level/TemplateTable.h"
#include "tests/engine/TestApp.h"
#include "tests/game/LevelTestSupport.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

::testing::AssertionResult Near(Vec3 actual, Vec3 expected) {
  for (int axis = 0; axis < 3; ++axis) {
    // The tolerance applies to each axis separately and absorbs float rounding from the conversion
    // and the parent transforms.
    if (std::fabs(actual[axis] - expected[axis]) > 1e-4f) {
      return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                           << ") is not (" << expected.x << ", " << expected.y << ", "
                                           << expected.z << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// A quaternion and its negation describe the same rotation, hence the absolute value. The dot
// product is the cosine of half the angle between the two, so this limit lets through a difference
// of about half a degree.
bool SameRotation(Quat a, Quat b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-5f; }

// Values are given as a map file holds them, in thousandths: 1500 is 1.5 units, 90000 is 90
// degrees, and a scale of 1000 is 1.
E_Object Entry(int key, Vec3 p, Vec3 s, Vec3 r) {
  E_Object entry;
  entry.k = key;
  entry.p = p;
  entry.s = s;
  entry.r = r;
  return entry;
}

E_Object WorkedExample() { return Entry(3, {1500, 0, -250}, {1000, 1000, 1000}, {0, 90000, 0}); }

}  // namespace

class LevelPlacement : public level_test::QuietLog {
 protected:
  void SetUp() override {
    QuietLog::SetUp();
    app = testing_support::MakeApp("level-placement", level_test::AssetRoot());
    holder = app->scene().CreateObject("Environment");
    // Keys 1 and 3 name real templates, 3 with spaces around its path. Key 4 names a template that
    // doesn't exist and key 5 carries the editor's folder prefix. Key 9, used below, is
    // deliberately absent.
    map.ds = "1;Prefabs/Level/Board|3; Prefabs/Level/Lamp |4;Prefabs/Level/Nothing|5;Assets/Resources/Prefabs/Level/Lamp";
    RegisterTemplates(map);
  }

  std::unique_ptr<engine::HeadlessApp> app;
  GameObject* holder = nullptr;
  LevelControllerEnvironment map;
};

TEST_F(LevelPlacement, WorkedExamplePlacesUnderTheHolderInSceneUnits) {
  // Moving the holder off the origin tells local from world position: local x 1.5 becomes world x
  // 11.5.
  holder->transform().SetPosition({10, 0, 0});
  // Not const, because placing converts the entry in place. A second placement from the same entry
  // would divide by a thousand again.
  E_Object entry = WorkedExample();
  GameObject* lamp = PlaceObject(entry, map, holder->transform());
  ASSERT_NE(lamp, nullptr) << level_test::LogText();

  EXPECT_EQ(lamp->name(), "Lamp(Clone)");
  EXPECT_EQ(lamp->transform().parent(), &holder->transform());
  ASSERT_EQ(holder->transform().childCount(), 1);
  EXPECT_NE(lamp->GetComponent<Floor>(), nullptr) << "a copy of the template registered under key 3";
  EXPECT_TRUE(Near(lamp->transform().localPosition(), {1.5f, 0, -0.25f}));
  EXPECT_TRUE(Near(lamp->transform().position(), {11.5f, 0, -0.25f}));
  EXPECT_TRUE(Near(lamp->transform().localScale(), {1, 1, 1})) << "the template's own scale 2 is replaced";
  EXPECT_TRUE(SameRotation(lamp->transform().rotation(), engine::QuatFromEuler({0, 90, 0})))
      << "the template's own 45 degrees are replaced";
  // Turned a quarter about the vertical axis: its x axis now lies along the world's z axis.
  const Vec3 side = lamp->transform().rotation() * Vec3(1, 0, 0);
  // Only y and z are compared, and without sign, so the test doesn't depend on which way a
  // positive turn goes. With a unit vector, z at 1 leaves nothing for x.
  EXPECT_TRUE(Near(Vec3(0, std::fabs(side.y), std::fabs(side.z)), {0, 0, 1}));

  // The entry itself now holds scene units, degrees and plain scale factors.
  EXPECT_TRUE(Near(entry.p, {1.5f, 0, -0.25f}));
  EXPECT_TRUE(Near(entry.r, {0, 90, 0}));
  EXPECT_TRUE(Near(entry.s, {1, 1, 1}));

  // Children keep their template placement relative to the placed object.
  const engine::Transform* bulb = lamp->transform().Find("Bulb");
  ASSERT_NE(bulb, nullptr);
  EXPECT_TRUE(Near(bulb->localPosition(), {0, 0.5f, 0}));
}

TEST_F(LevelPlacement, PathsAreTrimmedAndSpacesLoadTheSameTemplate) {
  LevelControllerEnvironment plain;
  plain.ds = "3;Prefabs/Level/Lamp";
  RegisterTemplates(plain);
  EXPECT_EQ(MapTemplatePath(map, 3), "Prefabs/Level/Lamp");
  // Both maps must yield the same loaded template, not two equal copies.
  EXPECT_EQ(LoadMapTemplate(map, WorkedExample()), LoadMapTemplate(plain, WorkedExample()));
  // Needed because two failed loads would also compare equal above.
  EXPECT_NE(LoadMapTemplate(map, WorkedExample()), nullptr);
}

TEST_F(LevelPlacement, RotationIsSetInWorldTerms) {
  // With the holder turned by 30 degrees, a world rotation of 90 needs a local one of 60. Setting
  // the entry's angle as the local rotation would end at 120.
  holder->transform().SetEulerAngles({0, 30, 0});
  E_Object entry = Entry(3, {0, 0, 0}, {1000, 1000, 1000}, {0, 90000, 0});
  GameObject* lamp = PlaceObject(entry, map, holder->transform());
  ASSERT_NE(lamp, nullptr);
  EXPECT_TRUE(SameRotation(lamp->transform().rotation(), engine::QuatFromEuler({0, 90, 0})));
  EXPECT_TRUE(SameRotation(lamp->transform().localRotation(), engine::QuatFromEuler({0, 60, 0})));
}

TEST_F(LevelPlacement, KeyMissingFromTheTableIsSkippedWithAWarning) {
  E_Object entry = Entry(9, {1500, 0, 0}, {1000, 1000, 1000}, {0, 0, 0});
  EXPECT_EQ(PlaceObject(entry, map, holder->transform()), nullptr);
  EXPECT_EQ(holder->transform().childCount(), 0);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "key 9 is not in the map's template table"))
      << level_test::LogText();
  EXPECT_EQ(map.dicts.count(9), 0u) << "looking a key up does not add it";
  EXPECT_EQ(entry.p, Vec3(1500, 0, 0)) << "a skipped entry keeps its thousandths";
}

TEST_F(LevelPlacement, PathThatNamesNoTemplateIsSkipped) {
  // The whole scene is counted, not just the holder's children, so an object created and left
  // without a parent would be noticed too.
  const std::size_t before = app->scene().objectCount();
  for (int key : {4, 5}) {  // no such file; the editor prefix, which the game's loader keeps
    E_Object entry = Entry(key, {1000, 0, 0}, {1000, 1000, 1000}, {0, 0, 0});
    EXPECT_EQ(PlaceObject(entry, map, holder->transform()), nullptr) << key;
    // The exact comparison is fine here, since an entry that was skipped has had no arithmetic
    // done on it.
    EXPECT_EQ(entry.p, Vec3(1000, 0, 0)) << key;
  }
  EXPECT_EQ(holder->transform().childCount(), 0);
  EXPECT_EQ(app->scene().objectCount(), before);
  // The game adds no message of its own; the asset store names the path it could not load.
  EXPECT_EQ(level_test::WarningCount(), 0) << level_test::LogText();
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "asset not found: Prefabs/Level/Nothing"))
      << level_test::LogText();
}

TEST_F(LevelPlacement, EditorPrefixIsStrippedOnlyWhenAsked) {
  // By default the path is returned with its prefix, which is why key 5 fails to load in the test
  // above.
  EXPECT_EQ(MapTemplatePath(map, 5), "Assets/Resources/Prefabs/Level/Lamp");
  EXPECT_EQ(MapTemplatePath(map, 5, MapPaths::StripEditorPrefix), "Prefabs/Level/Lamp");
  E_Object entry = Entry(5, {0, 0, 0}, {1000, 1000, 1000}, {0, 0, 0});
  EXPECT_NE(PlaceObject(entry, map, holder->transform(), MapPaths::StripEditorPrefix), nullptr);

  // The prefix is removed wherever it occurs and as often as it occurs, with case respected and
  // spaces kept. In the fifth case, taking out the inner "Assets/Resources/" joins "Assets/Res"
  // and "ources/A" into a new prefix, which stays because the result isn't searched again.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Assets/Resources/Prefabs/A", "Prefabs/A"},
      {" Assets/Resources/Prefabs/A ", " Prefabs/A "},
      {"Assets/Resources/Assets/Resources/A", "A"},
      {"Prefabs/Assets/Resources/A", "Prefabs/A"},
      {"Assets/ResAssets/Resources/ources/A", "Assets/Resources/A"},  // one pass, no rescanning
      {"Prefabs/A", "Prefabs/A"},
      {"assets/resources/A", "assets/resources/A"},
  };
  for (const auto& [path, stripped] : cases) EXPECT_EQ(StripEditorPrefix(path), stripped) << path;
}

TEST_F(LevelPlacement, InstantiateThenPlaceAsTheOffScreenLoaderDoes) {
  E_Object entry = WorkedExample();
  GameObject* lamp = InstantiateMapObject(map, entry, nullptr);
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->transform().parent(), nullptr);
  // This is the template's own position; the entry has had no effect on the object so far.
  EXPECT_TRUE(Near(lamp->transform().localPosition(), {9, 9, 9})) << "not placed yet";
  EXPECT_EQ(entry.p, Vec3(1500, 0, -250));
  // With false the local values are kept instead of the world pose. The parent is set before
  // placement, so the world rotation is applied with the holder already in force.
  lamp->transform().SetParent(&holder->transform(), false);
  ApplyMapPlacement(entry, lamp->transform());
  EXPECT_TRUE(Near(lamp->transform().localPosition(), {1.5f, 0, -0.25f}));
  EXPECT_TRUE(Near(lamp->transform().localScale(), {1, 1, 1}));
}

// The loader's road for one map: fetch by map number, parse, register, place every object.
TEST_F(LevelPlacement, FixtureMapBuildsUnderTheHolder) {
  const auto fetch = engine::AppDataFolder::Main().Fetch(MapPath(1));
  app->AdvanceFrame();
  ASSERT_TRUE(fetch->ok()) << fetch->error();
  std::string error;
  std::optional<LevelControllerEnvironment> loaded = ParseMap(fetch->text(), &error, MapPath(1));
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(RegisterTemplates(*loaded), 2u);
  holder->transform().SetPosition({10, 0, 0});
  std::vector<std::string> built;
  // Taken by reference so that the conversion reaches the loaded map, which the check on objs[1].r
  // below relies on.
  for (E_Object& entry : loaded->objs) {
    if (GameObject* object = PlaceObject(entry, *loaded, holder->transform())) built.push_back(object->name());
  }
  // Objects are built in the order of the map's list, and the child index used below follows from
  // it.
  EXPECT_EQ(built, (std::vector<std::string>{"Board(Clone)", "Lamp(Clone)"}));
  ASSERT_EQ(holder->transform().childCount(), 2);
  EXPECT_TRUE(Near(holder->transform().GetChild(1)->localPosition(), {1.5f, 0, -0.25f}));
  EXPECT_TRUE(Near(loaded->objs[1].r, {0, 90, 0}));
  EXPECT_EQ(level_test::WarningCount(), 0) << level_test::LogText();
}
