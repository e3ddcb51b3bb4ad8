// The game manager's record, skins, start-up, switches and presentation: what is stored and
// when, what a restart brings back, and the looks that change with each board.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/input/InputSystem.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "game/board/InstrumentPad.h"
#include "game/board/Rope.h"
#include "game/core/SkinArrays.h"
#include "tests/game/GameManagerFixture.h"

namespace {

using gm_test::GameManagerFixture;

// Checks what the game manager keeps and what it shows: the stored record and skin arrays,
// start-up, progress, debug switches, colours and camera moves. Persistence is tested by changing
// values, reading the store directly or calling Restart, and running Preload, which brings the
// stored values into the new manager. Looks are tested by stepping the clock into a fade or turn
// and past its end. Values that were set but not saved live only in the manager, so the place of a
// Restart or a Stored call within a test decides what it proves.
bool SameColour(engine::Color a, engine::Color b) {
  // Colours reached by a fade are computed floats, so each channel gets a small tolerance, alpha
  // included.
  return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
         std::fabs(a.a - b.a) < 1e-4f;
}

// The same orientation, whatever Euler angles describe it.
bool SameTurn(engine::Quat a, engine::Vec3 euler) {
  // The dot product is the cosine of half the angle between the two, so this tolerance lets
  // through about 1.6 degrees.
  return std::fabs(std::fabs(glm::dot(a, engine::QuatFromEuler(euler))) - 1.0f) < 1e-4f;
}

class GameManagerState : public GameManagerFixture {
 protected:
  void SetUp() override {
    GameManagerFixture::SetUp();
    Open();
  }
  // Reads a new copy from the store on each call, so it shows what was written, whatever the
  // manager holds.
  UserData Stored() { return UserData::Load(app->store()); }
  // Runs start-up until the first board is in. Tests that need only the record start the routine
  // themselves and check straight away, because the record is read before the routine first waits.
  void RunPreload() {
    gm->StartRoutine(gm->Preload());
    ASSERT_TRUE(UntilLoaded());
  }
};

// ---- the record ----

struct SavingProperty {
  const char* name;
  std::function<void(GameManager&)> set;
  // Looks at the stored record, not at the manager, so a setter that changed only memory would
  // fail.
  std::function<bool(const UserData&)> holds;
};

TEST_F(GameManagerState, EachSavingPropertyStoresTheWholeRecordAndComesBackAfterARestart) {
  // Each value differs from its default, so a lost write shows. The best time is compared exactly,
  // which means 71.9 has to survive storing and reading without rounding.
  const std::vector<SavingProperty> properties = {
      {"Vibrate", [](GameManager& g) { g.Vibrate(false); }, [](const UserData& u) { return !u.vibrate; }},
      {"Sound", [](GameManager& g) { g.Sound(false); }, [](const UserData& u) { return !u.sound; }},
      {"BGM", [](GameManager& g) { g.BGM(false); }, [](const UserData& u) { return !u.BGM; }},
      {"LatestLevel", [](GameManager& g) { g.LatestLevel(7); }, [](const UserData& u) { return u.latestLevel == 7; }},
      {"Money", [](GameManager& g) { g.Money(345); }, [](const UserData& u) { return u.money == 345; }},
      {"BestTime", [](GameManager& g) { g.BestTime(71.9f); }, [](const UserData& u) { return u.bestTime == 71.9f; }},
      {"BestBoard", [](GameManager& g) { g.BestBoard(3); }, [](const UserData& u) { return u.bestBoard == 3.0f; }},
  };
  for (const SavingProperty& property : properties) {
    SCOPED_TRACE(property.name);
    // With the store emptied each round, whatever is found afterwards was written by this one
    // setter. The earlier properties are not lost for good: the manager still holds them and
    // writes them again with the next save.
    app->store().DeleteAll();
    // Unsaved changes ride along with the next saving set.
    gm->Tutorial(false);
    gm->UnlockableInstrument(4);
    property.set(*gm);
    // Asked before the store is read, so a write left for a later flush would be noticed.
    EXPECT_FALSE(app->store().HasPendingWrites()) << "the set flushes the store itself";
    const UserData stored = Stored();
    EXPECT_TRUE(property.holds(stored));
    EXPECT_FALSE(stored.tutorial);
    EXPECT_EQ(stored.unlockableInstrument, 4);
    // Puts the two unsaved values back in memory only. The last record written still has the
    // tutorial off and instrument 4, and that is what the restart below must find.
    gm->Tutorial(true);
    gm->UnlockableInstrument(1);
  }
  Restart();
  gm->StartRoutine(gm->Preload());
  EXPECT_FALSE(gm->Vibrate());
  EXPECT_FALSE(gm->Sound());
  EXPECT_FALSE(gm->BGM());
  EXPECT_EQ(gm->LatestLevel(), 7);
  // The level itself is not among the values saved; start-up takes it from the latest level.
  EXPECT_EQ(gm->Level(), 7);
  EXPECT_EQ(gm->Money(), 345);
  EXPECT_FLOAT_EQ(gm->BestTime(), 71.9f);
  EXPECT_FLOAT_EQ(gm->BestBoard(), 3.0f);
  EXPECT_FALSE(gm->Tutorial());
  EXPECT_EQ(gm->UnlockableInstrument(), 4);
}

TEST_F(GameManagerState, TutorialUnlockLevelAndMovesAreLostWithoutALaterSave) {
  gm->Tutorial(false);
  gm->UnlockableInstrument(3);
  gm->Level(12);
  gm->TotalMoves(5);
  // One frame gives a save put off until the next update its chance to happen; the key must still
  // be missing.
  app->AdvanceFrame();
  EXPECT_FALSE(app->store().HasKey(UserData::KEY));
  Restart();
  gm->StartRoutine(gm->Preload());
  EXPECT_TRUE(gm->Tutorial());
  EXPECT_EQ(gm->UnlockableInstrument(), 1);
  EXPECT_EQ(gm->Level(), 1);
  EXPECT_EQ(gm->Money(), 100);
}

TEST_F(GameManagerState, SkinArraysGoToTheirOwnKeysAndLoadBackAtStartUp) {
  // One entry is switched on and one off, so that both directions differ from the defaults.
  gm->skinBought[1][2] = true;
  gm->skinBought[0][0] = false;
  gm->skinUsed = {1, 2, 3};
  gm->totalSkin = {0, 2, 1};
  gm->SaveSkinBought();
  gm->SaveSkinUsed();
  gm->SaveTotalSkin();
  // The key is the array's name followed by its indices, so [1][2] becomes 12. The fallback of -1
  // tells a missing key from a stored 0; entry 25, the last one, was not changed here, which shows
  // that the whole table is written.
  EXPECT_EQ(app->store().GetInt("SaveSkinBought12", -1), 1);
  EXPECT_EQ(app->store().GetInt("SaveSkinBought00", -1), 0);
  EXPECT_EQ(app->store().GetInt("SaveSkinBought25", -1), 0);
  EXPECT_EQ(app->store().GetInt("SaveSkinUsed2", -1), 3);
  EXPECT_EQ(app->store().GetInt("SaveTotalSkin1", -1), 2);
  Restart();
  // Before start-up the arrays hold their defaults.
  EXPECT_EQ(gm->skinBought, SkinArrays{}.skinBought);
  EXPECT_EQ(gm->skinUsed, (std::array<int, 3>{0, 0, 0}));
  gm->StartRoutine(gm->Preload());
  // Built from the defaults plus the two changes, so entries that were not touched are compared as
  // well.
  std::array<std::array<bool, 6>, 3> expected = SkinArrays{}.skinBought;
  expected[1][2] = true;
  expected[0][0] = false;
  EXPECT_EQ(gm->skinBought, expected);
  EXPECT_EQ(gm->skinUsed, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(gm->totalSkin, (std::array<int, 3>{0, 2, 1}));
}

TEST_F(GameManagerState, AFreshInstallStartsAtLevelOneWithAHundredCoinsAndEverythingOn) {
  // Waits for the whole start-up, board included, so a save made anywhere along the way would show
  // in the last check.
  RunPreload();
  EXPECT_EQ(gm->Level(), 1);
  EXPECT_EQ(gm->LatestLevel(), 1);
  EXPECT_EQ(gm->Money(), 100);
  EXPECT_TRUE(gm->Sound());
  EXPECT_TRUE(gm->BGM());
  EXPECT_TRUE(gm->Vibrate());
  EXPECT_TRUE(gm->Tutorial());
  EXPECT_EQ(gm->UnlockableInstrument(), 1);
  EXPECT_EQ(gm->skinBought, SkinArrays{}.skinBought);
  // Loading is not saving: a fresh record is stored only by the first saving set.
  EXPECT_FALSE(app->store().HasKey(UserData::KEY));
}

// ---- start-up ----

TEST_F(GameManagerState, PreloadSetsTheRateAndColourLoadsTheRecordTurnsTheRigAndStartsTheLatestBoard) {
  UserData saved;
  saved.latestLevel = 3;
  saved.money = 640;
  saved.Save(app->store());
  // The clock is shared by the whole process and may already be at 60, so another rate is set
  // first to show that start-up changes it.
  engine::Clock::Main().SetTargetFrameRate(30);
  ASSERT_FALSE(resources->backgroundColor.empty());

  gm->StartRoutine(gm->Preload());
  // No time is advanced between starting the routine and these checks: the rate, colour, record,
  // turn and board load all begin in its first step. The colour is therefore set outright and not
  // faded in.
  EXPECT_EQ(engine::Clock::Main().targetFrameRate(), 60);
  EXPECT_TRUE(SameColour(camera->clearColor, resources->backgroundColor[0]));
  EXPECT_EQ(gm->Money(), 640);
  EXPECT_EQ(gm->Level(), 3);
  EXPECT_TRUE(engine::Tweener::Main().IsTweening(&rig->transform()));
  EXPECT_TRUE(gm->onLoad) << "the first board loads behind the menu";

  ASSERT_TRUE(UntilLoaded());
  EXPECT_EQ(MapOnScreen(), "3");
  ASSERT_NE(board(), nullptr);
  EXPECT_FALSE(gm->IsGameplay()) << "the board behind the menu is not live";
}

// ---- progress and bests ----

TEST_F(GameManagerState, AddLatestLevelMovesTheLatestLevelOnlyFromTheLatestLevel) {
  struct Case {
    int latest, level, latestAfter, levelAfter;
  };
  // At 5 of 5 both numbers move to 6. At level 3 of 8 only the level moves, to 4, and the latest
  // stays at 8.
  for (const Case& c : {Case{5, 5, 6, 6}, Case{8, 3, 8, 4}, Case{1, 1, 2, 2}}) {
    SCOPED_TRACE(std::to_string(c.latest) + "/" + std::to_string(c.level));
    gm->LatestLevel(c.latest);
    gm->Level(c.level);
    gm->AddLatestLevel();
    EXPECT_EQ(gm->LatestLevel(), c.latestAfter);
    EXPECT_EQ(gm->Level(), c.levelAfter);
    EXPECT_EQ(Stored().latestLevel, c.latestAfter);
  }
}

TEST_F(GameManagerState, ALevelStoredAtTheTopOfItsRangeStaysThereOnAWin) {
  // The largest 32-bit integer stands for a damaged record: adding one to it would overflow.
  // Reading brings each value into its range: the level down to MAX_LEVEL, the money from -5 up to
  // 0, the instrument from 0 up to 1.
  app->store().SetString(UserData::KEY, R"({"latestLevel":2147483647,"money":-5,"unlockableInstrument":0})");
  gm->StartRoutine(gm->Preload());
  EXPECT_EQ(gm->LatestLevel(), UserData::MAX_LEVEL);
  EXPECT_EQ(gm->Level(), UserData::MAX_LEVEL);
  EXPECT_EQ(gm->Money(), 0);
  EXPECT_EQ(gm->UnlockableInstrument(), 1);
  // Both numbers already stand at the top, so the win must leave them there.
  gm->AddLatestLevel();
  EXPECT_EQ(gm->LatestLevel(), UserData::MAX_LEVEL);
  EXPECT_EQ(gm->Level(), UserData::MAX_LEVEL);
  ASSERT_TRUE(UntilLoaded());

  // The setters hold the same ranges.
  gm->Money(-30);
  EXPECT_EQ(Stored().money, 0);
  gm->UnlockableInstrument(UserData::MAX_INSTRUMENT + 1);
  EXPECT_EQ(gm->UnlockableInstrument(), UserData::MAX_INSTRUMENT);
  gm->UnlockableInstrument(0);
  EXPECT_EQ(gm->UnlockableInstrument(), 1);
}

TEST_F(GameManagerState, BestsAreMaximaStoredOnlyWhenBeaten) {
  gm->BestTime(80);
  gm->BestBoard(2);
  // Time and boards are judged separately: 71.9 does not beat 80, but 3 boards beat 2. The next
  // call is the reverse, with 95.5 beating 80 and 1 falling short of 3.
  gm->CheckBestTimeTrial(71.9f, 3);
  EXPECT_FLOAT_EQ(gm->BestTime(), 80);
  EXPECT_FLOAT_EQ(gm->BestBoard(), 3);
  gm->CheckBestTimeTrial(95.5f, 1);
  EXPECT_FLOAT_EQ(gm->BestTime(), 95.5f);
  EXPECT_FLOAT_EQ(gm->BestBoard(), 3);
  EXPECT_FLOAT_EQ(Stored().bestTime, 95.5f);
  EXPECT_FLOAT_EQ(Stored().bestBoard, 3);
}

// ---- switches ----

TEST_F(GameManagerState, DebugKeysFlipTheirSwitchesWithOrWithoutABoard) {
  struct Case {
    engine::Key key;
    // A pointer to the member lets one loop read whichever switch belongs to the key.
    bool GameManager::*flag;
  };
  const std::vector<Case> cases = {{engine::Key::B, &GameManager::isCreativeBoard},
                                   {engine::Key::D, &GameManager::isCreativeInstrumentColor},
                                   {engine::Key::E, &GameManager::isShadow},
                                   {engine::Key::F, &GameManager::isCreativeSocket}};
  // The round without a board has to come first, because Load leaves one in place for the rest of
  // the test.
  for (int withBoard = 0; withBoard < 2; ++withBoard) {
    if (withBoard) {
      ASSERT_TRUE(Load(false, false, false, 1));
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(engine::EnumName(c.key)) + (withBoard ? " with a board" : " without a board"));
      const bool before = gm->*c.flag;
      app->input().KeyDown(c.key);
      app->AdvanceFrame();
      EXPECT_EQ(gm->*c.flag, !before);
      app->AdvanceFrame();
      EXPECT_EQ(gm->*c.flag, !before) << "a key acts on the frame it goes down only";
      // A second press flips the switch back, so each case hands over the state it found.
      app->input().KeyDown(c.key);
      app->AdvanceFrame();
      EXPECT_EQ(gm->*c.flag, before);
    }
  }
}

TEST_F(GameManagerState, ShadowKeyTwiceBringsBackTheLightAndTheRopeMaterials) {
  ASSERT_TRUE(Load(false, false, false, 1));
  std::vector<Rope*> ropes = board()->gameObject().GetComponentsInChildren<Rope>();
  ASSERT_FALSE(ropes.empty());
  auto ropeLooks = [&ropes] {
    std::vector<std::vector<engine::MaterialRef>> looks;
    for (Rope* rope : ropes) {
      // A rope without a renderer adds an empty list instead of being skipped, so the entries of
      // two snapshots line up rope by rope.
      looks.push_back(rope->rope ? rope->rope->materials() : std::vector<engine::MaterialRef>{});
    }
    return looks;
  };
  const auto withShadows = ropeLooks();
  // The first press switches the shadows off only if they start on.
  ASSERT_TRUE(gm->isShadow);

  app->input().KeyDown(engine::Key::E);
  app->AdvanceFrame();
  EXPECT_FALSE(gm->isShadow);
  EXPECT_EQ(light->shadows, engine::LightShadows::None);
  EXPECT_NE(ropeLooks(), withShadows) << "ropes take their shadowless materials";

  app->input().KeyDown(engine::Key::E);
  app->AdvanceFrame();
  EXPECT_TRUE(gm->isShadow);
  EXPECT_EQ(light->shadows, engine::LightShadows::Soft);
  // Compares the material references themselves, so the ropes must get back the same materials
  // they had before.
  EXPECT_EQ(ropeLooks(), withShadows);
}

TEST_F(GameManagerState, BoardKeyHidesAndShowsTheInstrumentPad) {
  ASSERT_TRUE(Load(false, false, false, 1));
  ASSERT_TRUE(board()->instrumentPad);
  engine::GameObject& pad = board()->instrumentPad->gameObject();
  EXPECT_TRUE(pad.activeSelf());
  // Called directly, without the key, so this covers the effect on the pad apart from the input.
  gm->CreativeBoardInstrument();
  EXPECT_FALSE(pad.activeSelf());
  gm->CreativeBoardInstrument();
  EXPECT_TRUE(pad.activeSelf());
}

TEST_F(GameManagerState, CullingMaskAndInterstitialClock) {
  gm->CullingMask(0);
  EXPECT_EQ(camera->cullingMask, 0);
  gm->CullingMask(5);
  EXPECT_EQ(camera->cullingMask, 5);

  gm->IsGameplay(true);
  // Live play is counted from here; the limit lies between 29.9 s and 30.1 s. Resetting sets the
  // count to 0, so the answer turns false again at once.
  app->AdvanceSeconds(29.9);
  EXPECT_FALSE(gm->InterstitialTimeChecker());
  app->AdvanceSeconds(0.2);
  EXPECT_TRUE(gm->InterstitialTimeChecker());
  gm->ResetTime();
  EXPECT_EQ(gm->TimeplayIntersitial(), 0);
  EXPECT_FALSE(gm->InterstitialTimeChecker());
}

// ---- presentation ----

TEST_F(GameManagerState, BackgroundChangesEveryThirdLoadThroughTheWholeTableAndWraps) {
  // The modulus below is 9, so a table of another length would make the expected entries wrong.
  ASSERT_EQ(resources->backgroundColor.size(), 9u);
  for (int load = 1; load <= 27; ++load) {
    SCOPED_TRACE("load " + std::to_string(load));
    gm->ChangeBackgroundColor();
    // Load 3 gives entry 1, load 26 gives 26 / 3 = 8, and load 27 gives 9 % 9 = 0. The counter
    // meanwhile runs 1, 2, 0 and moves the entry on when it returns to 0.
    EXPECT_EQ(gm->TempColor(), (load / 3) % 9);
    EXPECT_EQ(gm->CounterColor(), load % 3);
  }
  EXPECT_EQ(gm->TempColor(), 0) << "after entry 8 the cycle starts over at 0";

  // The colour itself fades in over a second.
  gm->ChangeBackgroundColor();
  gm->ChangeBackgroundColor();
  gm->ChangeBackgroundColor();
  // Three more loads after the wrap lead to entry 1, whose colour is still on its way in at 0.5 s
  // and reached by 1.1 s.
  ASSERT_EQ(gm->TempColor(), 1);
  app->AdvanceSeconds(0.5);
  EXPECT_FALSE(SameColour(camera->clearColor, resources->backgroundColor[1]));
  app->AdvanceSeconds(0.6);
  EXPECT_TRUE(SameColour(camera->clearColor, resources->backgroundColor[1]));

  // Held white: the counters stand still.
  gm->bgWhite = true;
  // Four calls would otherwise carry the entry to 2 and the counter to 1, so standing still cannot
  // be mistaken for a full cycle.
  for (int i = 0; i < 4; ++i) gm->ChangeBackgroundColor();
  EXPECT_EQ(gm->TempColor(), 1);
  EXPECT_EQ(gm->CounterColor(), 0);
  app->AdvanceSeconds(1.1);
  EXPECT_TRUE(SameColour(camera->clearColor, engine::Color::White()));
}

TEST_F(GameManagerState, WhiteBackgroundSwitchFadesToWhiteAndBackToTheCurrentEntry) {
  // Six loads at three per entry give entry 2, which is not the first one, so a return to the
  // start of the table would be noticed.
  for (int i = 0; i < 6; ++i) gm->ChangeBackgroundColor();
  ASSERT_EQ(gm->TempColor(), 2);
  // Flips the flag and starts the fade itself; no board load is needed for the colour to change.
  gm->SetBoolBG();
  EXPECT_TRUE(gm->bgWhite);
  app->AdvanceSeconds(1.1);
  EXPECT_TRUE(SameColour(camera->clearColor, engine::Color::White()));
  gm->SetBoolBG();
  EXPECT_FALSE(gm->bgWhite);
  app->AdvanceSeconds(1.1);
  EXPECT_TRUE(SameColour(camera->clearColor, resources->backgroundColor[2]));
}

TEST_F(GameManagerState, FieldOfViewFollowsTheBoardDifficulty) {
  struct Case {
    int difficulty;
    float fov;
  };
  // Difficulty 0 narrows the view to 60, while 1 and 2 widen it to 80. The values 3 and -1 lie
  // outside the known range and leave the view as it was.
  for (const Case& c : {Case{0, 60}, Case{1, 80}, Case{2, 80}, Case{3, 70}, Case{-1, 70}}) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
    // Each case starts again from 70, which is neither target, so a change and the lack of one can
    // both be seen.
    camera->fieldOfView = 70;
    gm->ChangePOVCamera(static_cast<DIFFICULTY>(c.difficulty));
    app->AdvanceSeconds(0.25);
    // Halfway through, the view must have left 70 without having arrived yet. Cases that stay at
    // 70 have no such middle and skip this.
    if (c.fov != 70) {
      EXPECT_GT(std::fabs(camera->fieldOfView - 70), 0.5f);
      EXPECT_GT(std::fabs(camera->fieldOfView - c.fov), 0.5f) << "the change takes half a second";
    }
    app->AdvanceSeconds(0.3);
    EXPECT_FLOAT_EQ(camera->fieldOfView, c.fov);
  }
}

TEST_F(GameManagerState, MenuTurnGoesAllTheWayRoundForeverAndPlayBringsTheRigHome) {
  rig->MainMenuCamera();
  app->AdvanceSeconds(15.0);
  // Half way through the turn with the flash curve is half of 359 degrees: the long way round.
  EXPECT_TRUE(SameTurn(rig->transform().rotation(), {0, 179.5f, 0})) << rig->transform().eulerAngles().y;
  // At 45 s one whole turn of 30 s and half of the next have passed, so the rig faces the same way
  // as at 15 s.
  app->AdvanceSeconds(30.0);
  EXPECT_TRUE(SameTurn(rig->transform().rotation(), {0, 179.5f, 0})) << "the turn loops from its start";
  EXPECT_TRUE(engine::Tweener::Main().IsTweening(&rig->transform()));

  rig->PlayCamera();
  app->AdvanceSeconds(0.5);
  // The way home takes one second: after half of it, 179.5 degrees have shrunk to 89.75. Going the
  // long way round would put the rig on the opposite side here.
  EXPECT_TRUE(SameTurn(rig->transform().rotation(), {0, 89.75f, 0})) << "linear, the short way back";
  app->AdvanceSeconds(0.6);
  EXPECT_TRUE(SameTurn(rig->transform().rotation(), {0, 0, 0}));
  // The endless menu turn must be gone as well, or it would pull the rig away again during play.
  EXPECT_FALSE(engine::Tweener::Main().IsTweening(&rig->transform()));
}

}  // namespace
