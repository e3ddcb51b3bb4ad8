// The state dump on the whole game: what it shows after start-up and during a board, checked
// against the live objects; and a recorded session replayed on a copy of the same data folder,
// which must end in the very same dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/services/Services.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/Controller.h"
#include "game/board/Holder.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/board/SetPlug.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/effects/AudioManager.h"
#include "game/inspect/StateDump.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIResult.h"
#include "tests/game/GameTestSupport.h"

namespace {

using nlohmann::json;

class StateDump : public game_test::GameFixture {
 protected:
  // Board 1 starts with its blue and orange plugs swapped; these six moves put them right.
  void SolveBoardOne() {
    const int moves[6][2] = {{1, 3}, {2, 1}, {3, 2}, {4, 6}, {5, 4}, {6, 5}};
    for (const auto& move : moves) MovePlug(move[0], move[1]);
  }
};

TEST_F(StateDump, AfterStartUpItShowsTheMenuItsLabelsAndThePlayer) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  const json dump = DumpGameState(*app);
  const json& shownUi = dump.at("ui");
  EXPECT_EQ(shownUi.at("currState"), "MENU");
  const json& screens = shownUi.at("screens");
  auto lists = [&screens](const char* name) { return std::find(screens.begin(), screens.end(), name) != screens.end(); };
  EXPECT_TRUE(lists("Menu"));
  EXPECT_FALSE(lists("Loading"));
  EXPECT_FALSE(lists("Raycast"));
  EXPECT_FALSE(shownUi.at("inputBlocker"));

  // The menu's labels and buttons by their paths, with what the menu wrote into them.
  const UIMenu* menu = ui()->GetUIMenu();
  ASSERT_NE(menu, nullptr);
  const json& labels = shownUi.at("labels");
  EXPECT_EQ(labels.at(menu->coin->gameObject().path()), menu->coin->text());
  EXPECT_EQ(labels.at(menu->level->gameObject().path()), menu->level->text());
  EXPECT_TRUE(shownUi.at("buttons").at(menu->play->gameObject().path()));
  // Every label listed is shown with that very text; the hidden result screen's are not.
  for (const auto& [path, text] : labels.items()) {
    const engine::GameObject* object = Find(path);
    ASSERT_NE(object, nullptr) << path;
    EXPECT_TRUE(object->activeInHierarchy()) << path;
    EXPECT_EQ(object->GetComponent<engine::Text>()->text(), text) << path;
  }
  const UIResult* result = ui()->GetUIResult();
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(labels.contains(result->coinText->gameObject().path()));

  const json& manager = dump.at("gameManager");
  EXPECT_EQ(manager.at("properties").at("Money"), gm()->Money());
  EXPECT_EQ(manager.at("properties").at("Level"), gm()->Level());
  EXPECT_EQ(manager.at("fields").at("isLimitMove"), false);
  EXPECT_EQ(manager.at("mode"), "campaign");
  // The first board waits behind the menu.
  ASSERT_TRUE(dump.at("board").is_object());
  EXPECT_EQ(dump.at("board").at("plugs").size(), board()->plugs.size());

  // Dumping changes nothing: a second dump of the same frame is the same text.
  EXPECT_EQ(DumpGameState(*app).dump(), dump.dump());

  // The store part follows what is stored: coins set on the game manager are saved at once.
  gm()->Money(250);
  const json stored = DumpGameState(*app).at("store");
  ASSERT_TRUE(app->store().HasKey(UserData::KEY));
  EXPECT_EQ(stored.at("record").at("money"), 250);
  EXPECT_EQ(stored.at("skinUsed"), json(gm()->skinUsed));
}

TEST_F(StateDump, DuringABoardItMatchesThePlugsSetsAndSockets) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  Tap(ui()->GetUIMenu()->play->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::INGAME));
  ASSERT_TRUE(UntilPlaying());
  MovePlug(1, 3);
  const json dump = DumpGameState(*app);
  EXPECT_EQ(dump.at("ui").at("currState"), "INGAME");
  EXPECT_NE(std::find(dump.at("ui").at("screens").begin(), dump.at("ui").at("screens").end(), "Gameplay"),
            dump.at("ui").at("screens").end());

  const LevelController* level = board();
  ASSERT_NE(level, nullptr);
  const json& shown = dump.at("board");
  ASSERT_EQ(shown.at("plugs").size(), level->plugs.size());
  for (std::size_t i = 0; i < level->plugs.size(); ++i) {
    const Plug& plug = *level->plugs[i];
    const json& entry = shown.at("plugs").at(i);
    EXPECT_EQ(entry.at("index"), i);
    EXPECT_EQ(entry.at("color"), engine::EnumName(plug.color));
    EXPECT_EQ(entry.at("socket"), plug.controller->placementID);
    EXPECT_EQ(entry.at("startSocket"), plug.controller->startPlacement);
    EXPECT_EQ(entry.at("isMatch"), plug.IsMatch());
  }
  ASSERT_EQ(shown.at("sockets").size(), level->holders.size());
  int occupied = 0;
  for (std::size_t k = 0; k < level->holders.size(); ++k) {
    const json& entry = shown.at("sockets").at(k);
    EXPECT_EQ(entry.at("number"), k + 1);
    EXPECT_EQ(entry.at("color"), engine::EnumName(level->holders[k]->needColor));
    EXPECT_EQ(entry.at("occupied"), !level->holders[k]->isAvailable);
    occupied += entry.at("occupied").get<bool>();
  }
  EXPECT_EQ(occupied, static_cast<int>(level->plugs.size()));
  ASSERT_EQ(shown.at("sets").size(), level->setPlugs.size());
  for (std::size_t i = 0; i < level->setPlugs.size(); ++i) {
    const SetPlug& set = *level->setPlugs[i];
    const json& entry = shown.at("sets").at(i);
    EXPECT_EQ(entry.at("isConnected"), set.isConnected);
    EXPECT_FLOAT_EQ(entry.at("beatVolume").get<float>(), set.ItemBeat()->volume());
    ASSERT_EQ(entry.at("plugs").size(), set.plugs.size());
    for (std::size_t j = 0; j < set.plugs.size(); ++j) {
      EXPECT_EQ(level->plugs.at(entry.at("plugs").at(j).get<std::size_t>()).get(), set.plugs[j].get());
    }
  }
  EXPECT_EQ(shown.at("movesMade"), 1);
  EXPECT_TRUE(shown.at("movesLeft").is_null());
  EXPECT_FALSE(shown.at("solved"));

  // The feedback of the move: an unplug and a plug sound, and pulses for the taps and the drop.
  const AudioManager* audio = AudioManager::Instance();
  const json& counters = dump.at("counters");
  EXPECT_EQ(counters.at("sfx").at("UNPLUG"), audio->PlayedCount(SFX::UNPLUG));
  EXPECT_GE(counters.at("sfx").at("PLUG").get<int>(), 1);
  int heard = 0;
  for (const auto& [name, count] : counters.at("sfx").items()) heard += count.get<int>();
  EXPECT_EQ(counters.at("sfxTotal"), heard);
  EXPECT_EQ(counters.at("hapticPulses"), app->services().haptics().pulseCount());
  EXPECT_GT(counters.at("hapticPulses").get<int>(), 0);
}

TEST_F(StateDump, IsWrittenWholeOrNotAtAll) {
  app->AdvanceFrames(2);
  std::string error;
  const std::filesystem::path file = dataDir() / "state.json";
  ASSERT_TRUE(WriteGameState(*app, file, &error)) << error;
  std::ifstream in(file);
  EXPECT_EQ(json::parse(in), DumpGameState(*app));
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "state.json.partial"));

  // A file where a folder should be: refused with the path, and the file is left alone.
  std::ofstream(dataDir() / "plain-file") << "kept";
  EXPECT_FALSE(WriteGameState(*app, dataDir() / "plain-file" / "state.json", &error));
  EXPECT_NE(error.find("plain-file/state.json"), std::string::npos) << error;
  std::ifstream kept(dataDir() / "plain-file");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

// A session recorded from the first frame: the level started, won with six drags and the next
// one begun. Replayed on a copy of the data folder as it was before the session, with the same
// seed and content, it ends in a dump equal as text.
TEST_F(StateDump, ARecordedSessionReplaysOnACopyOfItsDataToTheSameDump) {
  // Something saved beforehand, so the copy matters: the player had coins from an earlier run.
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  gm()->Money(640);
  Restart();
  const std::filesystem::path copy = testing_support::FreshFolder("state-dump-replay-copy");
  std::filesystem::copy(dataDir(), copy, std::filesystem::copy_options::recursive);

  std::string error;
  const std::filesystem::path recording = copy.parent_path() / (copy.filename().string() + ".jsonl");
  testing_support::TempFolders::RemoveAtExit(recording);
  auto recorder = engine::InputRecorder::Open(recording, &error);
  ASSERT_NE(recorder, nullptr) << error;
  recorder->Attach(app->input(), app->clock());
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  Tap(ui()->GetUIMenu()->play->gameObject());
  ASSERT_TRUE(UntilPlaying());
  SolveBoardOne();
  ASSERT_TRUE(UntilState(UISTATE::RESULT, 5));
  Tap(ui()->GetUIResult()->nextStage->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::INGAME, 20));
  ASSERT_TRUE(UntilPlaying());
  recorder->Finish();
  const std::string recorded = DumpGameState(*app).dump(2);
  EXPECT_EQ(gm()->Level(), 2);
  EXPECT_GT(gm()->Money(), 640);

  // The same game on the copy, fed only by the recording.
  auto replay = engine::InputReplay::Load(recording, &error);
  ASSERT_NE(replay, nullptr) << error;
  app->Quit();
  app.reset();
  engine::AppConfig config;
  config.dataDir = copy;
  config.assetRoot = game_test::PlayRoot();
  config.seeded = true;
  config.seed = 7;
  app = std::make_unique<engine::HeadlessApp>(config);
  ASSERT_TRUE(engine::LoadSceneFile(game_test::PlayRoot() / "Scenes" / "Main.scene.json", app->scene(),
                                    app->assets().Resolver(), &error))
      << error;
  replay->Attach(app->input(), app->clock());
  while (app->clock().frameCount() < replay->endFrame()) app->AdvanceFrame();
  replay->Detach();
  EXPECT_TRUE(replay->finished());
  EXPECT_EQ(DumpGameState(*app).dump(2), recorded);
}

TEST(StateDumpAlone, AnEmptySceneDumpsNothingAndMakesNoManager) {
  auto app = testing_support::MakeApp("state-dump-empty");
  const std::size_t objects = app->scene().objectCount();
  const json dump = DumpGameState(*app);
  EXPECT_TRUE(dump.at("ui").is_null());
  EXPECT_TRUE(dump.at("gameManager").is_null());
  EXPECT_TRUE(dump.at("board").is_null());
  EXPECT_TRUE(dump.at("store").at("record").is_null());
  EXPECT_EQ(dump.at("counters").at("sfxTotal"), 0);
  EXPECT_EQ(app->scene().objectCount(), objects);
}

// Whatever the store holds under the record's key, the dump is written: a record nested far
// too deeply to walk is shown as its text, and bytes that are not UTF-8 as U+FFFD.
TEST(StateDumpAlone, AnyStoredRecordIsWrittenOut) {
  auto app = testing_support::MakeApp("state-dump-records");
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string notUtf8 = "{\"money\":\"\xff\xfe\"";
  for (const std::string& stored : {deep, notUtf8}) {
    app->store().SetString(UserData::KEY, stored);
    const std::filesystem::path file = app->config().dataDir / "state.json";
    std::string error;
    ASSERT_TRUE(WriteGameState(*app, file, &error)) << error;
    std::ifstream in(file);
    const json written = json::parse(in);
    const json& record = written.at("store").at("record");
    ASSERT_TRUE(record.is_string());
    EXPECT_EQ(record.get<std::string>().size(), stored == deep ? deep.size() : stored.size() + 4)
        << "each of the two odd bytes becomes the three bytes of U+FFFD";
  }
}

}  // namespace
