// Bringing boards onto the screen: which map each load picks, the direct and off-screen paths
// with what the camera draws and where the holder stands, the slide, serialised loads, scenery
// beside the board, and loads whose map cannot be read.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/asset/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RopeSimulation.h"
#include "game/board/SetPlug.h"
#include "tests/game/GameManagerFixture.h"

namespace {

using gm_test::GameManagerFixture;

// What the camera and the holder did during one load, frame by frame.
struct LoadTrace {
  // Both bounds start far outside the 0 and 1 these tests expect, so the first sample replaces
  // them.
  int lowestMask = 1 << 30;
  int highestMask = -(1 << 30);
  // Set when a sample finds the holder at x = 10, where the direct path builds before sliding in.
  bool sawHolderOffRight = false;
  bool sawOffScreenHolder = false;
  // Looked at only while onLoad is set. A board that goes live once the load has ended does not
  // count.
  bool gameplayBeforeTheEnd = false;
  // Stays at 1e9 if no holder was ever found, which fails the checks for an overshoot to -0.5.
  float lowestX = 1e9f;
  // Counts the frames of the load alone, not the second of sliding that TraceLoad follows
  // afterwards.
  int frames = 0;
};

// Open is left to each test because some must first point assetRoot at maps of their own, which
// has no effect on a game already opened with another root.
class GameManagerLoading : public GameManagerFixture {
 protected:
  void SetUp() override { GameManagerFixture::SetUp(); }

  // Starts a load and follows it to its end, then follows the slide for a second.
  LoadTrace TraceLoad(bool latestLevel, bool nextLevel, bool retryLevel, int chooseLevel) {
    // The load has to run up to the point where it sets onLoad inside StartRoutine. Otherwise the
    // loop below would end at once and the trace would hold no frame of the load.
    LoadTrace trace;
    gm->StartRoutine(gm->LoadLevel(latestLevel, nextLevel, retryLevel, chooseLevel));
    // A load that never ends stops the loop at 1800 frames, 30 s at 60 frames a second. Tests that
    // need to know the load ended check onLoad or compare frames with a limit.
    while (gm->onLoad && trace.frames < 60 * 30) {
      // Sampling comes before the frame advances, so the state the load leaves right after its
      // start is recorded too.
      Sample(trace);
      if (gm->IsGameplay()) trace.gameplayBeforeTheEnd = true;
      app->AdvanceFrame();
      ++trace.frames;
    }
    // The slide outlasts onLoad, so the lowest x is reached only in these 60 extra frames.
    for (int i = 0; i < 60; ++i) {
      Sample(trace);
      app->AdvanceFrame();
    }
    return trace;
  }
  void Sample(LoadTrace& trace) {
    trace.lowestMask = std::min(trace.lowestMask, camera->cullingMask);
    trace.highestMask = std::max(trace.highestMask, camera->cullingMask);
    if (scene().Find("goTemp")) trace.sawOffScreenHolder = true;
    // The holder may be missing on a frame, for instance when no board could be built; its
    // position is then left out of the trace.
    if (engine::GameObject* holder = Environment()) {
      const float x = holder->transform().position().x;
      if (std::fabs(x - 10.0f) < 1e-4f) trace.sawHolderOffRight = true;
      trace.lowestX = std::min(trace.lowestX, x);
    }
  }
  // Text that does not begin with a number gives 0, which lies below the 1 to 39 accepted for
  // random maps, so a missing board fails those checks.
  int MapNumberOnScreen() const { return std::atoi(MapOnScreen().c_str()); }
  // Matches the whole text, so a message that merely contains it is not counted. The history is
  // not cleared here, so counts add up over all the loads of one test.
  int ErrorCount(const std::string& text) const {
    int count = 0;
    for (const engine::LogMessage& message : engine::Log::History()) {
      if (message.level == engine::LogLevel::Error && message.text == text) ++count;
    }
    return count;
  }
  // Walks down from every root of the scene, so a copy left under some other holder is counted as
  // well as one under Environment.
  int ObjectsNamed(const std::string& name) const {
    int count = 0;
    for (engine::Transform* root : app->scene().roots()) {
      root->gameObject().VisitDepthFirst(true, [&](const engine::GameObject& object) {
        if (object.name() == name) ++count;
        return true;
      });
    }
    return count;
  }
  // Board on screen sits at rest under the holder, which is back at its place.
  void ExpectBoardAtRest() {
    // A fatal failure here returns from this helper only, before the null pointer is used below;
    // the calling test carries on.
    ASSERT_NE(board(), nullptr);
    ASSERT_NE(Environment(), nullptr);
    EXPECT_EQ(board()->transform().parent(), &Environment()->transform());
    // Holder and board are both compared in world space, so a board shifted under a holder that is
    // itself back in place still fails.
    EXPECT_EQ(Environment()->transform().position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(board()->transform().position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(BoardsUnder(Environment()), 1);
  }
};

TEST_F(GameManagerLoading, DirectPathBuildsInTheHolderOffRightAndSlidesInWithTheCameraDrawing) {
  Open();
  // With the latest, next and retry flags all off, the last argument decides the map.
  const LoadTrace trace = TraceLoad(false, false, false, 3);
  EXPECT_EQ(gm->Level(), 3);
  EXPECT_EQ(MapOnScreen(), "3");
  ExpectBoardAtRest();
  EXPECT_EQ(trace.lowestMask, 1) << "the direct path never blanks the camera";
  EXPECT_TRUE(trace.sawHolderOffRight);
  EXPECT_FALSE(trace.sawOffScreenHolder);
  // The position is read once a frame, so the lowest sample can fall just short of the turning
  // point; hence the tolerance.
  EXPECT_NEAR(trace.lowestX, -0.5f, 0.01f) << "the board overshoots by half a unit";
  EXPECT_FALSE(trace.gameplayBeforeTheEnd);
  EXPECT_FALSE(gm->IsGameplay()) << "the direct path leaves the board idle";
  EXPECT_EQ(Environment()->name(), "Environment");
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60) << "board 1 is easy";
  // The board's ropes were gathered, held still for the slide and let go again.
  ASSERT_FALSE(gm->RopeSimulations().empty());
  // Runs a second after the load, when the slide is over. A rope still held from the slide, or a
  // handle to one that is gone, fails here.
  for (const auto& rope : gm->RopeSimulations()) {
    ASSERT_TRUE(rope);
    EXPECT_TRUE(rope->simulating());
  }
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Load Level: 3 --- TempLevel: 3"));
}

TEST_F(GameManagerLoading, NextLevelPathBuildsOffScreenWithTheCameraBlankThenSwapsAndGoesLive) {
  Open();
  ASSERT_TRUE(Load(false, false, false, 1));
  const LevelController* first = board();
  // The next-level path plays the current level and ignores the chosen number, so the level is set
  // first and 0 is passed below.
  gm->Level(2);
  const LoadTrace trace = TraceLoad(false, true, false, 0);
  EXPECT_EQ(MapOnScreen(), "2");
  EXPECT_EQ(gm->Level(), 2) << "the off-screen build never changes the level";
  EXPECT_NE(board(), first);
  ExpectBoardAtRest();
  // Blank at some point during the load, and drawing again by the end: both halves are needed,
  // since a camera left at 0 would pass the first check alone.
  EXPECT_EQ(trace.lowestMask, 0);
  EXPECT_EQ(camera->cullingMask, 1);
  EXPECT_TRUE(trace.sawOffScreenHolder);
  EXPECT_EQ(scene().Find("goTemp"), nullptr) << "the off-screen holder goes once the board is swapped in";
  EXPECT_NEAR(trace.lowestX, -0.5f, 0.01f);
  EXPECT_TRUE(gm->IsGameplay());
  EXPECT_FALSE(trace.gameplayBeforeTheEnd);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80) << "board 2 is normal";
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Load Level: 2 --- TempLevel: 2 --- LatestLevel: 1"));
}

TEST_F(GameManagerLoading, AReplacedBoardLetsGoOfItsTemplateAndOfTheBeatsOnlyItPlayed) {
  // Board 2 plays beats 1 to 3, board 1 only beats 1 and 2.
  Open();
  engine::AssetStore& store = app->assets();
  // The order matters: board 2 has to bring in the third beat before board 1, which does not use
  // it, can cause it to be dropped.
  ASSERT_TRUE(Load(false, false, false, 2));
  ASSERT_TRUE(store.IsLoaded("Audio/Beats/Beat3"));
  ASSERT_TRUE(Load(false, false, false, 1));
  EXPECT_FALSE(store.IsLoaded("Prefabs/Boards/Board2")) << "placed and replaced";
  EXPECT_FALSE(store.IsLoaded("Audio/Beats/Beat3")) << "no board plays it any more";
  EXPECT_TRUE(store.IsLoaded("Audio/Beats/Beat1")) << "the board on screen plays it";
  // Back to board 2: its template and third beat are read again, and its stems, whichever
  // were loaded afresh, still start on one loop grid.
  ASSERT_TRUE(Load(false, false, false, 2));
  EXPECT_TRUE(store.IsLoaded("Audio/Beats/Beat3"));
  ASSERT_NE(board(), nullptr);
  // Gives the stems time to start, so that their positions can be compared while they play.
  app->AdvanceSeconds(0.5);
  std::vector<double> times;
  for (const auto& set : board()->setPlugs) {
    ASSERT_TRUE(set && set->ItemBeat());
    EXPECT_TRUE(set->ItemBeat()->isPlaying());
    times.push_back(set->ItemBeat()->time());
  }
  // One set for each of the three beats. The loop below would pass without comparing anything if
  // the list were empty.
  ASSERT_EQ(times.size(), 3u);
  // Compared to within rounding only: a stem started a single frame late would be about 0.017 s
  // off and fail.
  for (double time : times) EXPECT_DOUBLE_EQ(time, times.front()) << "stems of one length play in step";
}

TEST_F(GameManagerLoading, DirectPathPicksTheMapByTheFirstRuleThatApplies) {
  // Each row also fills in the values that later rules would use, and makes them differ. In the
  // first row testing asks for 5 while latest is 4, chosen is 9 and the old level is 2, so only
  // the testing rule can give 5.
  struct Case {
    const char* name;
    bool testing;
    bool latest, retry;
    int choose, latestLevel, levelBefore;
    int level, map;  // map 0: any of 1 to 39
  };
  const std::vector<Case> cases = {
      {"testing wins", true, true, false, 9, 4, 2, 5, 5},
      {"latest", false, true, true, 9, 4, 2, 4, 4},
      {"retry keeps the level", false, false, true, 9, 4, 6, 6, 6},
      {"chosen", false, false, false, 9, 4, 2, 9, 9},
      {"past the last map", false, true, false, 9, 41, 2, 41, 0},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One game runs through all the rows, so every input is set again; otherwise a row would
    // inherit the testing flag or level of the one before.
    gm->isTesting = c.testing;
    gm->levelTesting = 5;
    gm->LatestLevel(c.latestLevel);
    gm->Level(c.levelBefore);
    ASSERT_TRUE(Load(c.latest, false, c.retry, c.choose));
    EXPECT_EQ(gm->Level(), c.level);
    // Past the last map the level stays 41 while the map is drawn at random, so only its range can
    // be checked.
    if (c.map == 0) {
      EXPECT_GE(MapNumberOnScreen(), 1);
      EXPECT_LE(MapNumberOnScreen(), 39);
    } else {
      EXPECT_EQ(MapNumberOnScreen(), c.map);
    }
  }
}

TEST_F(GameManagerLoading, OffScreenPathsPlayMapsInOrderThenRandomOnesAndObeyTesting) {
  Open();
  // In the testing row the level stays 8 although map 7 is shown. The direct path differs: there
  // testing changes the level as well.
  struct Case {
    const char* name;
    bool testing;
    int latestLevel, level;
    int map;  // 0: any of 1 to 39
  };
  const std::vector<Case> cases = {
      {"campaign in order", false, 10, 8, 8},
      {"testing", true, 10, 8, 7},
      {"past the last map", false, 45, 45, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gm->isTesting = c.testing;
    gm->levelTesting = 7;
    gm->LatestLevel(c.latestLevel);
    gm->Level(c.level);
    ASSERT_TRUE(Load(false, true, false, 0));
    EXPECT_EQ(gm->Level(), c.level);
    if (c.map == 0) {
      EXPECT_GE(MapNumberOnScreen(), 1);
      EXPECT_LE(MapNumberOnScreen(), 39);
    } else {
      EXPECT_EQ(MapNumberOnScreen(), c.map);
    }
  }
  // Random draws over many levels past the last map never reach map 40.
  gm->isTesting = false;
  // The last row left both levels at 45, so each of these six loads draws a random map.
  std::vector<int> drawn;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(Load(false, true, false, 0));
    drawn.push_back(MapNumberOnScreen());
  }
  for (int map : drawn) {
    EXPECT_GE(map, 1);
    EXPECT_LE(map, 39);
  }
  // Counts the draws that differ from the first. If the 39 maps are equally likely, six equal
  // draws come up about once in 90 million runs.
  EXPECT_GT(std::count_if(drawn.begin(), drawn.end(), [&drawn](int map) { return map != drawn.front(); }), 0)
      << "the maps are drawn, not fixed";
}

TEST_F(GameManagerLoading, TimeTrialStageUsesTheTestingMapToo) {
  Open();
  gm->isTesting = true;
  gm->levelTesting = 4;
  // Started directly rather than through StartGame, so the stage load by itself must bring the
  // board on, turn the camera back on and go live.
  gm->StartRoutine(gm->TimeTrialLoadStage());
  ASSERT_TRUE(UntilLoaded());
  EXPECT_EQ(MapOnScreen(), "4");
  EXPECT_TRUE(gm->IsGameplay());
  EXPECT_EQ(camera->cullingMask, 1);
}

TEST_F(GameManagerLoading, TwoLoadsAskedTogetherRunOneAfterTheOther) {
  Open();
  gm->StartRoutine(gm->LoadLevel(false, false, false, 3));
  gm->StartRoutine(gm->LoadLevel(false, false, false, 4));
  // Read before any frame runs. The first load has already counted itself inside StartRoutine,
  // while the second is held back by onLoad, so the value is 1 and reaches 2 only at the end.
  const int countBefore = gm->CounterColor();
  EXPECT_EQ(countBefore, 1) << "the second load has not started";
  bool sawFirst = false;
  // Here and below, -1 means not seen yet. The loop notes when onLoad first clears, then how long
  // until it is set again, and stops when it clears the second time.
  double clearedAt = -1;
  double restartedAfter = -1;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    app->AdvanceFrame();
    EXPECT_LE(BoardsUnder(Environment()), 1) << "never two boards at once";
    if (MapOnScreen() == "3" && board()) sawFirst = true;
    // Uses game time rather than real time, because the waiting load's poll is measured in game
    // time.
    if (!gm->onLoad && clearedAt < 0) clearedAt = app->clock().time();
    if (gm->onLoad && clearedAt >= 0 && restartedAfter < 0) restartedAfter = app->clock().time() - clearedAt;
    if (restartedAfter >= 0 && !gm->onLoad) break;
  }
  EXPECT_TRUE(sawFirst);
  // Without this check a second load that never started would leave -1, which passes the upper
  // bound below.
  ASSERT_GE(restartedAfter, 0);
  EXPECT_LE(restartedAfter, 0.3 + 1e-3) << "the waiting load polls every 0.3 s of game time";
  EXPECT_FALSE(gm->onLoad);
  EXPECT_EQ(MapOnScreen(), "4");
  EXPECT_EQ(gm->CounterColor(), 2);
}

TEST_F(GameManagerLoading, SceneryBesideTheBoardStaysOnTheDirectPathAndGoesWithTheOffScreenHolder) {
  Open();
  ASSERT_TRUE(Load(false, false, false, 6));
  const engine::Transform* scenery = Environment()->transform().Find("Plug(Clone)");
  ASSERT_NE(scenery, nullptr) << "map 6 places scenery beside its board";
  EXPECT_NEAR(scenery->localPosition().x, 2.0f, 1e-4);
  ASSERT_TRUE(Load(false, false, false, 3));
  // A direct load replaces the board under the holder but does not empty the holder, so what map 6
  // placed is still there under map 3's board.
  EXPECT_NE(Environment()->transform().Find("Plug(Clone)"), nullptr) << "it stays across later loads";
  EXPECT_EQ(BoardsUnder(Environment()), 1);

  gm->Level(6);
  ASSERT_TRUE(Load(false, true, false, 0));
  EXPECT_EQ(MapOnScreen(), "6");
  // One copy remains from the first direct load. The off-screen build placed a second under
  // goTemp, and only the board was moved out before that holder was destroyed.
  EXPECT_EQ(ObjectsNamed("Plug(Clone)"), 1) << "the off-screen build's scenery went with its holder";
}

// ---- maps that cannot be read ----

TEST_F(GameManagerLoading, AMissingMapOnTheDirectPathShowsMapOneAndLetsTheNextLoadRun) {
  Open();
  // A chosen number is taken as it is, even past the last map, so the file for map 45 really is
  // asked for.
  const LoadTrace trace = TraceLoad(false, false, false, 45);
  EXPECT_FALSE(gm->onLoad);
  EXPECT_EQ(camera->cullingMask, 1);
  EXPECT_EQ(MapOnScreen(), "1");
  ExpectBoardAtRest();
  // Only map 45 fails; reading map 1 in its place adds no second error.
  EXPECT_EQ(ErrorCount("Error while retrieving stage data"), 1);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "/Map/default/45.txt"));
  EXPECT_LT(trace.frames, 60 * 30);
  // Loads wait for onLoad to clear, so a failed load that left it set would block this one for
  // good.
  ASSERT_TRUE(Load(false, false, false, 2));
  EXPECT_EQ(MapOnScreen(), "2");
}

TEST_F(GameManagerLoading, AMissingMapOnTheOffScreenPathsShowsMapOneWithTheCameraDrawingAgain) {
  Open();
  ASSERT_TRUE(Load(false, false, false, 3));
  // The latest level is still low, so 45 is played in order rather than swapped for a random map,
  // and its missing file is what the load meets.
  gm->Level(45);
  const LoadTrace trace = TraceLoad(false, true, false, 0);
  EXPECT_FALSE(gm->onLoad);
  EXPECT_EQ(camera->cullingMask, 1);
  EXPECT_EQ(trace.lowestMask, 0);
  EXPECT_EQ(MapOnScreen(), "1");
  ExpectBoardAtRest();
  EXPECT_EQ(scene().Find("goTemp"), nullptr);
  EXPECT_TRUE(gm->IsGameplay());

  // Cleared so that the last gameplay check shows the trial's own load going live, not a value
  // left over from the load above.
  gm->IsGameplay(false);
  gm->isTesting = true;
  gm->levelTesting = 45;
  gm->StartRoutine(gm->TimeTrialLoadStage());
  ASSERT_TRUE(UntilLoaded());
  EXPECT_EQ(MapOnScreen(), "1");
  EXPECT_EQ(camera->cullingMask, 1);
  EXPECT_TRUE(gm->IsGameplay());
  // The history runs through the whole test: one error from the next-level load and one from the
  // trial's.
  EXPECT_EQ(ErrorCount("Error while retrieving stage data"), 2);
}

TEST_F(GameManagerLoading, AMapThatIsNotJsonIsReportedWithTheReasonAndReplacedByMapOne) {
  // Map 3 breaks off inside its object list, while map 1 is whole so that the fallback has
  // something to show.
  assetRoot = gm_test::RootWithMaps(dataDir, {{1, gm_test::PlayMap(1)}, {3, "{\"l\": \"3\", \"objs\": [ oops"}});
  Open();
  ASSERT_TRUE(Load(false, false, false, 3));
  EXPECT_EQ(MapOnScreen(), "1");
  EXPECT_EQ(ErrorCount("Error while retrieving stage data"), 1);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "not valid JSON")) << gm_test::LogText();
  EXPECT_FALSE(gm->onLoad);
}

// A map that reads but builds no board is no more playable than one that cannot be read: its
// error names the map and what is missing, nothing it placed stays, and map 1 takes its place.
TEST_F(GameManagerLoading, AMapThatPlacesNoBoardIsReportedAndReplacedByMapOne) {
  // The position, scale and rotation shared by every object below, so that the rows differ only in
  // their keys and tables.
  const std::string at = R"("p":{"x":0,"y":0,"z":0},"s":{"x":1000,"y":1000,"z":1000},"r":{"x":0,"y":0,"z":0})";
  struct Case {
    const char* name;
    std::string map;
    std::string error;  // after "Map 3 places no board: "
  };
  // The second row lists valid scenery before the bad path, so something has already been placed
  // when the load fails and has to be removed again.
  const std::vector<Case> cases = {
      {"a key missing from its table",
       R"({"l":"3","ds":"1;Prefabs/Boards/Board1","objs":[{"k":4,)" + at + "}]}",
       "objs[0] has key 4, which its template table does not hold"},
      {"a path that names no template",
       R"({"l":"3","ds":"1;Prefabs/Boards/NoSuchBoard|3;Prefabs/VFX/Plug","objs":[{"k":3,)" + at + R"(},{"k":1,)" + at +
           "}]}",
       "objs[1] (key 1) names 'Prefabs/Boards/NoSuchBoard', which is no template"},
      {"scenery only", R"({"l":"3","ds":"3;Prefabs/VFX/Plug","objs":[{"k":3,)" + at + "}]}",
       "the 1 object it placed carries no LevelController"},
      {"no objects", R"({"l":"3","ds":"1;Prefabs/Boards/Board1","objs":[]})", "it lists no objects"},
  };
  for (const Case& c : cases) {
    for (const bool nextLevel : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (nextLevel ? ", off-screen" : ", direct"));
      // Each pass needs a new game, as the maps are swapped on disk. The log is cleared too, or an
      // error from the direct pass would satisfy the off-screen one.
      if (app) app->Quit();
      app.reset();
      engine::Log::ClearHistory();
      assetRoot = gm_test::RootWithMaps(dataDir, {{1, gm_test::PlayMap(1)}, {3, c.map}});
      Open();
      // The off-screen path takes its map from the level, the direct path from the last argument
      // of Load; both end up asking for map 3.
      if (nextLevel) gm->Level(3);
      ASSERT_TRUE(Load(false, nextLevel, false, 3));
      EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Map 3 places no board: " + c.error))
          << gm_test::LogText();
      EXPECT_EQ(MapOnScreen(), "1");
      ExpectBoardAtRest();
      EXPECT_EQ(ObjectsNamed("Plug(Clone)"), 0) << "what the failed map placed is gone";
      EXPECT_EQ(scene().Find("goTemp"), nullptr);
      EXPECT_FALSE(gm->onLoad);
      // The flag doubles as the expected value: after the fallback the off-screen path still goes
      // live and the direct path still leaves the board idle.
      EXPECT_EQ(gm->IsGameplay(), nextLevel);
    }
  }
}

TEST_F(GameManagerLoading, AMapWithAScaleBeyondItsBoundsIsReportedAndReplacedByMapOne) {
  // Changes the first scale in an otherwise good map. 3e38 still fits a float, whose largest value
  // is about 3.4e38, so the bounds check has to reject it rather than an overflow.
  std::string huge = gm_test::PlayMap(3);
  const std::string unit = "\"s\":{\"x\":1000";
  const std::size_t scale = huge.find(unit);
  // Stops the test if the map's text is laid out differently, since replacing at npos would throw.
  ASSERT_NE(scale, std::string::npos) << huge;
  huge.replace(scale, unit.size(), "\"s\":{\"x\":3e38");
  assetRoot = gm_test::RootWithMaps(dataDir, {{1, gm_test::PlayMap(1)}, {3, huge}});
  Open();
  ASSERT_TRUE(Load(false, false, false, 3));
  EXPECT_EQ(MapOnScreen(), "1");
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "/Map/default/3.txt: objs[0].s.x: 3e+38 is outside"))
      << gm_test::LogText();
  ExpectBoardAtRest();
}

TEST_F(GameManagerLoading, WithNoMapAtAllEveryLoadEndsWithoutABoardAndTheGameGoesOn) {
  assetRoot = gm_test::RootWithMaps(dataDir, {}, /*withContent=*/false);
  Open();
  const LoadTrace direct = TraceLoad(false, false, false, 3);
  EXPECT_LT(direct.frames, 60 * 10);
  EXPECT_FALSE(gm->onLoad);
  EXPECT_EQ(board(), nullptr);
  EXPECT_EQ(camera->cullingMask, 1);
  EXPECT_EQ(ErrorCount("Error while retrieving stage data"), 2) << "map 3, then map 1, then no more tries";

  // This load also fails twice, on its own map and then on map 1, which brings the total to 4.
  const LoadTrace next = TraceLoad(false, true, false, 0);
  EXPECT_LT(next.frames, 60 * 10);
  EXPECT_FALSE(gm->onLoad);
  EXPECT_EQ(board(), nullptr);
  EXPECT_EQ(camera->cullingMask, 1);
  EXPECT_EQ(scene().Find("goTemp"), nullptr);
  EXPECT_FALSE(gm->IsGameplay()) << "there is no board to play";

  // The menu's roads still run to their end.
  gm->isTimeTrial = true;
  // Leaving a trial loads the campaign's board again. The latest level is map 1, which is also the
  // fallback, so it is tried once and the total goes from 4 to 5.
  gm->Home();
  ASSERT_TRUE(UntilLoaded());
  EXPECT_FALSE(gm->isTimeTrial);
  EXPECT_EQ(ErrorCount("Error while retrieving stage data"), 5) << "map 1 for the latest level, once";
}

}  // namespace
