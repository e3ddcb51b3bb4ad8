// The generated campaign boards load in the game: map N names its board, the board sets up
// with every socket, set and plug, each plug sits over its start socket and shows on screen
// through the camera of its difficulty.
//
// The boards are read from the asset folder beside the built game, which also holds the beat
// stems the build synthesises.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/asset/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "game/level/MapFile.h"
#include "game/level/MapPlacement.h"
#include "game/level/TemplateTable.h"
#include "tests/game/BoardTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A path that can't be opened gives an empty
// string and no error here, so a missing file first shows up as a JSON parse failure in the
// caller.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class GeneratedBoardTest : public testing::Test {
 protected:
  // The order matters: component types are registered before the resource template is
  // instantiated, and that template is in the scene before the GameManager is added.
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    MDL::isDebugBuild = true;  // the game's own warnings are written too
    board_test::ResetManagers();
    UIManager::applicationIsQuitting = true;  // no screens: a drop touches only the board

    root_ = SJ_GAME_ASSETS;
    app = testing_support::MakeApp("generated-board", root_);
    engine::GameObject* cameraObject = app->scene().CreateObject("Main Camera");
    // The on-screen checks in the test depend on this pose together with the field of view that
    // LoadLevel picks.
    cameraObject->transform().SetPosition({0, 9, -9});
    cameraObject->transform().SetEulerAngles({50, 0, 0});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    std::shared_ptr<engine::Template> resources = app->assets().Load<engine::Template>("Prefabs/Managers/Resources");
    // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, with game
    // left null.
    ASSERT_NE(resources, nullptr) << "the resource tables";
    engine::Instantiate(*resources, nullptr, &app->scene());
    game = app->scene().CreateObject("GameManager")->AddComponent<GameManager>();
    game->Tutorial(false);
  }
  // The app quits while its scene still exists and is then freed; the managers are reset only
  // after that. The guard covers a SetUp that stopped before app was assigned.
  void TearDown() override {
    if (app) app->Quit();
    app.reset();
    board_test::ResetManagers();
    engine::Log::SetEcho(true);
  }

  // Builds map `level` as the game's loader does and sets its board up.
  LevelController* LoadLevel(int level) {
    std::string error;
    std::optional<LevelControllerEnvironment> map = ParseMap(ReadText(root_ / ("Data/Map/default/" + std::to_string(level) + ".txt")), &error);
    if (!map) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    // Parsing leaves the key table empty, so this call has to come before InstantiateMapObject
    // looks up the object's key. A generated map holds one template and one object.
    EXPECT_EQ(RegisterTemplates(*map), 1u);
    EXPECT_EQ(map->objs.size(), 1u);
    // The expectation above doesn't stop the function, so an empty list has to be caught before
    // objs[0] is read.
    if (map->objs.empty()) return nullptr;
    engine::GameObject* made = InstantiateMapObject(*map, map->objs[0], nullptr);
    if (!made) {
      // The reason for a failed build is in the log, which is not echoed during the test, so its
      // history is copied into the failure message.
      std::string errors;
      for (const engine::LogMessage& message : engine::Log::History()) errors += message.text + "\n";
      ADD_FAILURE() << "map " << level << " builds no board:\n" << errors;
      return nullptr;
    }
    ApplyMapPlacement(map->objs[0], made->transform());
    LevelController* board = made->GetComponent<LevelController>();
    if (!board) return nullptr;
    // _Init runs as a routine over several frames, so the app is advanced until it finishes, with
    // 10.0 as the limit. The board's lists are read only after this.
    const engine::RoutineHandle setUp = board->StartRoutine(board->_Init());
    EXPECT_TRUE(app->AdvanceUntil([&] { return !setUp.isRunning(); }, 10.0));
    // Difficulty is known only once the board exists, so the camera is adjusted here and not in
    // SetUp: 60 for EASY, 80 for the rest.
    camera->fieldOfView = board->difficulty == DIFFICULTY::EASY ? 60.0f : 80.0f;
    return board;
  }

  fs::path root_;
  std::unique_ptr<engine::HeadlessApp> app;
  engine::Camera* camera = nullptr;
  GameManager* game = nullptr;
};

struct Expected {
  int level;
  DIFFICULTY difficulty;
};

TEST_F(GeneratedBoardTest, FirstAndLastBoardsSetUpWithEveryPlugOverItsStartSocket) {
  for (const Expected& expected : {Expected{1, DIFFICULTY::EASY}, Expected{40, DIFFICULTY::HARD}}) {
    SCOPED_TRACE("level " + std::to_string(expected.level));
    // What the template holds, counted from its text.
    const nlohmann::json text =
        nlohmann::json::parse(ReadText(root_ / ("Prefabs/Boards/Level" + std::to_string(expected.level) + ".prefab.json")));
    std::size_t sockets = 0, sets = 0, plugs = 0;
    for (const nlohmann::json& child : text.at("children")) {
      if (child.at("name") == "Sockets") sockets = child.at("children").size();
      // rfind with position 0 tests for a prefix only. "Sockets" begins with "Soc", so it isn't
      // counted as a set.
      if (child.at("name").get<std::string>().rfind("Set", 0) == 0) {
        ++sets;
        // A set with three children therefore adds two plugs.
        plugs += child.at("children").size() - 1;  // all but the rope
      }
    }

    // Clearing here keeps messages from SetUp or from the previous level out of the warning check
    // below.
    engine::Log::ClearHistory();
    LevelController* board = LoadLevel(expected.level);
    ASSERT_NE(board, nullptr);
    for (const engine::LogMessage& message : engine::Log::History()) {
      EXPECT_LT(message.level, engine::LogLevel::Warning) << message.text;
    }
    EXPECT_EQ(board->difficulty, expected.difficulty);
    // These sizes are asserted, not just expected, because the loops below index into the lists.
    ASSERT_EQ(board->holders.size(), sockets);
    ASSERT_EQ(board->setPlugs.size(), sets);
    ASSERT_EQ(board->plugs.size(), plugs);
    EXPECT_EQ(board->lightbulbs.size(), sets);
    EXPECT_GE(board->Songs().size(), sets);
    EXPECT_GE(board->limitMove, 1);

    const engine::Display& display = engine::Display::Main();
    // Shared by all sets of the board, so two plugs on one socket are caught even when they belong
    // to different sets.
    std::set<int> taken;
    for (const engine::Ref<SetPlug>& set : board->setPlugs) {
      ASSERT_EQ(set->plugs.size(), set->placement.size());
      EXPECT_NE(set->ItemBeat(), nullptr);
      for (std::size_t j = 0; j < set->plugs.size(); ++j) {
        const Plug& plug = *set->plugs[j];
        const int start = set->placement[j];
        // Placements count from 1 while holders is indexed from 0: placement 1 is holders[0]. The
        // range is asserted before start - 1 is used as an index.
        ASSERT_GE(start, 1);
        ASSERT_LE(start, static_cast<int>(board->holders.size()));
        EXPECT_TRUE(taken.insert(start).second) << "two plugs on socket " << start;
        EXPECT_EQ(plug.controller->placementID, start);
        const engine::Vec3 socket = board->holders[start - 1]->transform().position();
        const engine::Vec3 at = plug.transform().position();
        // Only x and z are compared, so a plug may sit at a different height from its socket.
        EXPECT_FLOAT_EQ(at.x, socket.x);
        EXPECT_FLOAT_EQ(at.z, socket.z);
        EXPECT_FALSE(board->holders[start - 1]->isAvailable);
        // z is the depth in front of the camera, so it must be positive before x and y mean
        // anything as a position on the display.
        const engine::Vec3 screen = camera->WorldToScreenPoint(at);
        EXPECT_GT(screen.z, 0);
        EXPECT_GT(screen.x, 0);
        EXPECT_LT(screen.x, display.width());
        EXPECT_GT(screen.y, 0);
        EXPECT_LT(screen.y, display.height());
      }
    }
    EXPECT_FALSE(board->WinChecker()) << "no board starts solved";
    // The old board is destroyed and a frame is run before the next level loads into the same
    // scene.
    engine::Destroy(&board->gameObject());
    app->AdvanceFrame();
  }
}

}  // namespace
