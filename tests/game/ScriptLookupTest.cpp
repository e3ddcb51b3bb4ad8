// How a script names objects and compares values: whole paths, unique path endings, "#N" for
// the N-th of a name, hidden objects found and destroyed ones not; expected values read as
// text, JSON or bare words, with floats matching the number written for them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/Scene.h"
#include "game/script/ObjectFinder.h"
#include "game/script/ValueMatch.h"

namespace {

// Holds a small scene in which the name Label occurs four times, twice among siblings, so that
// whole paths, endings and numbers lead to different answers. GoogleTest builds a new fixture for
// each test, so objects destroyed in one are back in the next.
class ScriptLookup : public testing::Test {
 protected:
  // Canvas/Menu/{Play, Label}, Canvas/Shop/{Buy/Label, Label, Label}, Managers/GameManager
  void SetUp() override {
    engine::Transform* canvas = &scene.CreateObject("Canvas")->transform();
    engine::Transform* menu = &scene.CreateObject("Menu", canvas)->transform();
    play = scene.CreateObject("Play", menu);
    scene.CreateObject("Label", menu);
    engine::Transform* shop = &scene.CreateObject("Shop", canvas)->transform();
    scene.CreateObject("Label", &scene.CreateObject("Buy", shop)->transform());
    firstLabel = scene.CreateObject("Label", shop);
    secondLabel = scene.CreateObject("Label", shop);
    // Hides everything under the shop, both of its own labels and the one in Buy.
    shop->gameObject().SetActive(false);
    manager = scene.CreateObject("GameManager", &scene.CreateObject("Managers")->transform());
  }
  engine::GameObject* Find(const std::string& path) {
    // Drops the reason left by an earlier lookup, so it cannot be taken for this one's.
    why.clear();
    return ObjectFinder::Find(scene, path, &why);
  }

  engine::Scene scene;
  engine::GameObject* play = nullptr;
  engine::GameObject* firstLabel = nullptr;
  engine::GameObject* secondLabel = nullptr;
  engine::GameObject* manager = nullptr;
  std::string why;
};

TEST_F(ScriptLookup, FindsByWholePathByUniqueEndingAndByNumber) {
  // A whole path shared by siblings means the first of them, so Canvas/Shop/Label and
  // Canvas/Shop/Label#1 are the same object. Numbers start at 1 and work on an ending too, as
  // Shop/Label#2 shows. The label in Buy is not counted there, because its path ends in Buy/Label.
  const struct {
    const char* path;
    engine::GameObject* expected;
  } cases[] = {
      {"Canvas/Menu/Play", play},
      {"Menu/Play", play},
      {"Play", play},
      {"GameManager", manager},
      {"Managers/GameManager", manager},
      // Hidden objects are found too (the shop is switched off).
      {"Canvas/Shop/Label", firstLabel},
      {"Canvas/Shop/Label#1", firstLabel},
      {"Canvas/Shop/Label#2", secondLabel},
      {"Shop/Label#2", secondLabel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Find(c.path), c.expected) << why;
  }
}

TEST_F(ScriptLookup, SaysWhyAPathNamesNothing) {
  // A missing path is explained from the deepest part that exists, by listing its children, or the
  // scene's roots when even the first name is unknown. An ending that fits several objects is
  // refused with their paths, hidden ones included. A number that is too high reports how many
  // objects matched.
  const struct {
    const char* path;
    const char* why;
  } cases[] = {
      {"Canvas/Menu/Start", "there is no object Canvas/Menu/Start; Canvas/Menu holds Play, Label"},
      {"Canvas/Menu/Play/Icon", "there is no object Canvas/Menu/Play/Icon; Canvas/Menu/Play has no children"},
      {"Lobby/Play", "there is no object Lobby/Play; the scene's roots are Canvas, Managers"},
      {"Label", "Label names 4 objects (Canvas/Menu/Label, Canvas/Shop/Buy/Label, Canvas/Shop/Label, "
                "Canvas/Shop/Label); give more of the path"},
      {"Canvas/Shop/Label#3", "there is no Canvas/Shop/Label#3: 2 objects are named Canvas/Shop/Label"},
      {"Play#2", "there is no Play#2: 1 object's path ends with Play"},
      {"", "an empty path names no object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Find(c.path), nullptr);
    EXPECT_EQ(why, c.why);
  }
}

TEST_F(ScriptLookup, ADestroyedObjectIsNotFound) {
  // No frame runs between Destroy and the lookups, so the object must disappear at once, from the
  // list of children in the message as well.
  scene.Destroy(play);
  EXPECT_EQ(Find("Canvas/Menu/Play"), nullptr);
  EXPECT_EQ(why, "there is no object Canvas/Menu/Play; Canvas/Menu holds Label");
  EXPECT_EQ(Find("Play"), nullptr);
  scene.Destroy(firstLabel);
  // With the first sibling gone, the same path now means the second.
  EXPECT_EQ(Find("Canvas/Shop/Label"), secondLabel) << why;
}

TEST(ScriptValues, ComparesWhatIsWrittenWithWhatTheGameHolds) {
  using nlohmann::json;
  // Numbers compare by value, so 150.0 matches 150, but true does not match 1. 0.1f widened to
  // double is about 0.1000000015, so it equals 0.1 only when compared as a float. 1e300 and 1e301
  // both overflow a float, so that comparison alone would call them equal. Arrays need equal
  // lengths, and objects the same keys in whatever order.
  const struct {
    json actual;
    const char* written;
    bool matches;
  } cases[] = {
      {json(150), "150", true},
      {json(150), "150.0", true},
      {json(150), "151", false},
      {json(150u), "150", true},
      {json(150u), "-150", false},
      {json(-3), "-3", true},
      {json(static_cast<double>(0.1f)), "0.1", true},   // a float field holding 0.1
      {json(static_cast<double>(0.1f)), "0.10001", false},
      {json(60.015923), "60.015923", true},
      {json(1e300), "1e300", true},
      {json(1e300), "1e301", false},
      {json(true), "true", true},
      {json(true), "false", false},
      {json(true), "1", false},
      {json(nullptr), "null", true},
      {json("MENU"), "MENU", true},
      {json("MENU"), "\"MENU\"", true},
      {json("MENU"), "LEAVE", false},
      {json("100"), "100", true},  // a label's text is compared as text
      {json("Level 1"), "Level 1", true},
      {json("<sprite=28> 435"), "<sprite=28> 435", true},
      {json(""), "\"\"", true},
      {json::array({true, false}), "[true, false]", true},
      {json::array({true, false}), "[true]", false},
      {json::array({0, 1, 0}), "[0, 1.0, 0]", true},
      {json{{"x", 1.5}, {"y", 2}}, "{\"y\": 2, \"x\": 1.5}", true},
      {json{{"x", 1.5}}, "{\"x\": 1.5, \"z\": 0}", false},
      {json(5), "five", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actual.dump() + " vs " + c.written);
    EXPECT_EQ(ValueMatches(c.actual, c.written), c.matches);
  }
  // The quotes let a message tell the text '100' from the number 100.
  EXPECT_EQ(ShowValue(json("MENU")), "'MENU'");
  EXPECT_EQ(ShowValue(json::array({0, 1})), "[0,1]");
  EXPECT_EQ(ShowValue(json(150)), "150");
}

}  // namespace
