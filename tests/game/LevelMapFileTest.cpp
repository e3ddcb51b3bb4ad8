/*
 * Feeds map text to ParseMap and checks the resulting structure or the error text. Most tests pass
 * literal JSON; the last one fetches a file from the app data folder by its MapPath and parses
 * that. Numbers come out of the parser just as the file writes them, in thousandths, and the
 * template text stays unsplit, because registering and placing are separate later steps. A refused
 * map gives an empty optional, with the reason in the caller's string if one was passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/asset/AppDataFolder.h"
#include "game/core/Const.h"
#include "game/level/MapFile.h"
#include "tests/engine/TestApp.h"
#include "tests/game/LevelTestSupport.h"

using engine::Vec3;
using level_test::QuietLog;

class LevelMapFile : public QuietLog {};

// One-digit and two-digit levels are both covered, so a path padded to a fixed width would fail.
TEST_F(LevelMapFile, MapPathHasNoLeadingZeros) {
  EXPECT_EQ(MapPath(7), "/Map/default/7.txt");
  EXPECT_EQ(MapPath(1), "/Map/default/1.txt");
  EXPECT_EQ(MapPath(10), "/Map/default/10.txt");
  EXPECT_EQ(MapPath(Const::TOTAL_LEVEL), "/Map/default/40.txt");
}

TEST_F(LevelMapFile, ReadsEveryMember) {
  const std::string text = R"({"l": "Level 7", "ds": "1;Prefabs/A|3;Prefabs/B",
    "objs": [ {"k": 3, "p": {"x": 1500, "y": 0, "z": -250}, "s": {"x": 1000, "y": 500.5, "z": 1000},
               "r": {"x": 0, "y": 90000, "z": 0}},
              {"k": -2, "p": {"x": 1, "y": 2, "z": 3}} ]})";
  std::string error;
  const auto map = ParseMap(text, &error);
  ASSERT_TRUE(map) << error;
  EXPECT_EQ(map->Level(), "Level 7");
  EXPECT_EQ(map->ds, "1;Prefabs/A|3;Prefabs/B");
  EXPECT_TRUE(map->dicts.empty()) << "parsing leaves the table to RegisterTemplates";
  ASSERT_EQ(map->Objects().size(), 2u);
  const E_Object& first = map->Objects()[0];
  EXPECT_EQ(first.Key(), 3);
  // No scaling happens while parsing: 1500 stays 1500 here and becomes 1.5 scene units only when
  // the object is placed.
  EXPECT_EQ(first.Position(), Vec3(1500, 0, -250));
  EXPECT_EQ(first.Scale(), Vec3(1000, 500.5f, 1000));
  EXPECT_EQ(first.Rotation(), Vec3(0, 90000, 0));
  const E_Object& second = map->Objects()[1];
  EXPECT_EQ(second.Key(), -2);
  EXPECT_EQ(second.Position(), Vec3(1, 2, 3));
  EXPECT_EQ(second.Scale(), Vec3(0, 0, 0)) << "an absent vector keeps its zeros";
}

TEST_F(LevelMapFile, AbsentMembersKeepTheirDefaults) {
  std::string error;
  // An empty object is a valid map, so the loader has to cope with one that has no objects.
  const auto empty = ParseMap("{}", &error);
  ASSERT_TRUE(empty) << error;
  EXPECT_EQ(empty->l, "");
  EXPECT_EQ(empty->ds, "");
  EXPECT_TRUE(empty->objs.empty());

  // Unknown members such as "extra" and "v" are ignored, whatever their type, and don't make the
  // map fail.
  const auto partial = ParseMap(R"({"objs": [ {}, {"p": {"y": 5}} ], "extra": [1, 2], "v": 3})", &error);
  ASSERT_TRUE(partial) << error;
  ASSERT_EQ(partial->objs.size(), 2u);
  EXPECT_EQ(partial->objs[0].k, 0);
  EXPECT_EQ(partial->objs[0].p, Vec3(0, 0, 0));
  EXPECT_EQ(partial->objs[1].p, Vec3(0, 5, 0)) << "only the axis given is set";
}

TEST_F(LevelMapFile, WholeNumberKeysMayBeWrittenAsFloats) {
  std::string error;
  // 3.0 is accepted because its fraction is zero; 1.5 is refused in the malformed cases. The other
  // two keys are the ends of the 32-bit range. A 32-bit float would round 2147483647 up to
  // 2147483648, so a key must not pass through one.
  const auto map = ParseMap(R"({"objs": [ {"k": 3.0}, {"k": 2147483647}, {"k": -2147483648} ]})", &error);
  ASSERT_TRUE(map) << error;
  EXPECT_EQ(map->objs[0].k, 3);
  EXPECT_EQ(map->objs[1].k, 2147483647);
  EXPECT_EQ(map->objs[2].k, -2147483648);
}

TEST_F(LevelMapFile, MalformedMapsNameWhatAndWhere) {
  struct Case {
    std::string text;
    std::string fragment;
  };
  const std::vector<Case> cases = {
      {"", "/Map/default/3.txt: not valid JSON: line 1, column 1"},
      {"{\n  \"l\": \"1\",\n  \"objs\": [\n", "/Map/default/3.txt: not valid JSON: line 4, column 1"},
      {R"({"l": "1" "ds": ""})", "not valid JSON: line 1, column 14"},
      {"[]", "/Map/default/3.txt: top level: expected an object, got array"},
      {R"({"l": 7})", "/Map/default/3.txt: l: expected a string, got number"},
      {R"({"l": null})", "l: expected a string, got null"},
      {R"({"ds": ["1;A"]})", "ds: expected a string, got array"},
      {R"({"objs": {"k": 1}})", "objs: expected an array, got object"},
      {R"({"objs": "none"})", "objs: expected an array, got string"},
      {R"({"objs": [ {}, 4 ]})", "objs[1]: expected an object, got number"},
      {R"({"objs": [ {"k": "3"} ]})", "objs[0].k: expected a whole number, got string"},
      {R"({"objs": [ {"k": 1.5} ]})", "objs[0].k: 1.5 is not a whole number"},
      {R"({"objs": [ {"k": 2147483648} ]})", "objs[0].k: 2147483648 is outside the 32-bit range"},
      {R"({"objs": [ {"k": -2147483649} ]})", "objs[0].k: -2147483649 is outside the 32-bit range"},
      {R"({"objs": [ {"k": 1e12} ]})", "objs[0].k: 1000000000000.0 is outside the 32-bit range"},
      {R"({"objs": [ {"p": [1, 2, 3]} ]})", "objs[0].p: expected an object with numbers x, y, z, got array"},
      {R"({"objs": [ {}, {}, {"s": {"x": 1, "y": "2"}} ]})", "objs[2].s.y: expected a number, got string"},
      {R"({"objs": [ {"r": {"z": true}} ]})", "objs[0].r.z: expected a number, got boolean"},
      {R"({"objs": [ {"p": {"x": 1e39}} ]})", "objs[0].p.x: the number 1e+39 does not fit a float"},
      // Values a board on screen never comes near.
      {R"({"objs": [ {"s": {"x": 1000, "y": 3e38}} ]})", "objs[0].s.y: 3e+38 is outside -100000 to 100000"},
      {R"({"objs": [ {}, {"s": {"z": -100001}} ]})", "objs[1].s.z: -100001 is outside -100000 to 100000"},
      {R"({"objs": [ {"p": {"x": 100000.5}} ]})", "objs[0].p.x: 100000.5 is outside -100000 to 100000"},
      {R"({"objs": [ {"r": {"y": -3600001}} ]})", "objs[0].r.y: -3600001 is outside -3600000 to 3600000"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that text left by an earlier case can't satisfy this one.
    std::string error;
    EXPECT_FALSE(ParseMap(c.text, &error, "/Map/default/3.txt")) << c.text;
    // A substring search, since several fragments leave out the source name at the start of the
    // message.
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << "\n  error: " << error;
  }
  EXPECT_TRUE(engine::Log::History().empty()) << "with an error to fill, nothing is logged";
}

TEST_F(LevelMapFile, AMapHoldsAtMostItsStatedNumberOfObjects) {
  // Builds a map of empty entries, with a comma before each but the first: a count of 3 gives
  // {"objs": [{},{},{}]}.
  auto objects = [](std::size_t count) {
    std::string text = "{\"objs\": [";
    for (std::size_t i = 0; i < count; ++i) text += i ? ",{}" : "{}";
    return text + "]}";
  };
  std::string error;
  const auto full = ParseMap(objects(kMaxMapObjects), &error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->objs.size(), kMaxMapObjects);
  // One entry over the limit refuses the whole map; the list isn't cut down to fit.
  EXPECT_FALSE(ParseMap(objects(kMaxMapObjects + 1), &error));
  // With no third argument the message starts with "map" where the file path would otherwise
  // stand.
  EXPECT_NE(error.find("map: objs: 1001 objects; a map holds at most 1000"), std::string::npos) << error;

  // The bounds themselves are inside.
  const auto edge = ParseMap(R"({"objs": [ {"p": {"x": -100000}, "s": {"y": 100000}, "r": {"z": 3600000}} ]})", &error);
  // Position and scale share the limit of 100000, while rotation allows 3600000, which is 3600
  // degrees in thousandths. Both ends count as inside.
  ASSERT_TRUE(edge) << error;
  EXPECT_EQ(edge->objs[0].s.y, 100000.0f);
}

// The error pointer is optional, and the empty result alone must tell the caller that parsing
// failed. One case has a wrong type, the other is broken JSON.
TEST_F(LevelMapFile, MalformedMapWithoutErrorTextIsStillRefused) {
  EXPECT_FALSE(ParseMap(R"({"objs": 1})", nullptr));
  EXPECT_FALSE(ParseMap("{", nullptr));
}

// The fixture's map 1 read the way the loader reads it: fetched from the app data folder by
// its map path, then parsed.
TEST_F(LevelMapFile, FetchedMapFileParses) {
  auto app = testing_support::MakeApp("level-map-fetch", level_test::AssetRoot());
  const auto fetch = engine::AppDataFolder::Main().Fetch(MapPath(1));
  // The result is read only after a frame has run, here and for the missing map below.
  app->AdvanceFrame();
  ASSERT_TRUE(fetch->ok()) << fetch->error();
  std::string error;
  // The path is passed again as the source name, so a parse error would say which map it came
  // from.
  const auto map = ParseMap(fetch->text(), &error, MapPath(1));
  ASSERT_TRUE(map) << error;
  EXPECT_EQ(map->l, "1");
  ASSERT_EQ(map->objs.size(), 2u);
  EXPECT_EQ(map->objs[1].k, 3);
  EXPECT_EQ(map->objs[1].p, Vec3(1500, 0, -250));

  const auto missing = engine::AppDataFolder::Main().Fetch(MapPath(2));
  app->AdvanceFrame();
  EXPECT_FALSE(missing->ok()) << "map 2 is not in the fixture";
}
