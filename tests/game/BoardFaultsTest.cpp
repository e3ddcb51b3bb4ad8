// Boards whose authored tables are shorter than the board needs: whatever is missing shows
// nothing, names the object and the index in a warning, and the rest of the board plays on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/board/Pad.h"
#include "game/board/Rope.h"
#include "tests/game/BoardTestSupport.h"

namespace {

using board_test::BoardFixture;

// Drives Board1 through authored data that is too short or holds an index out of range, and checks
// that the board warns and stays playable. The first test runs a table of cases through one loop:
// it restores the material tables, builds a board, damages it before set-up or asks for a bad
// index after it, looks for the expected warning, then moves a plug. The other two tests follow a
// single fault further: a set with neither song nor instrument, and a plug whose start socket does
// not exist. The material tables belong to the shared resources rather than to a board, so damage
// to them outlives the board it was made for.
class BoardFaultsTest : public BoardFixture {
 public:
  // Searches the board's hierarchy, so an author step can reach the sets before set-up. Blue comes
  // first and orange second.
  std::vector<SetPlug*> SetsOf(LevelController& board) { return board.gameObject().GetComponentsInChildren<SetPlug>(); }
  static std::string Warnings() {
    std::string all;
    for (const engine::LogMessage& message : engine::Log::History()) {
      if (message.level == engine::LogLevel::Warning) all += message.text + "\n";
    }
    return all;
  }
  struct Tables {
    std::vector<engine::MaterialRef> socket, plug, rope, ropeNoShadow, instrument, instrumentPad;
  };
  // The braces fill Tables by position and all six members have one type, so a swapped pair would
  // still compile. Keep this order the same as the declaration in Tables.
  static Tables Copy(const ResourceManager& from) {
    return {from.socketMaterial,       from.plugMaterial,       from.ropeMaterial,
            from.ropeNoShadowMaterial, from.instrumentMaterial, from.instrumentPadMaterial};
  }
  static void Restore(const Tables& from, ResourceManager& to) {
    to.socketMaterial = from.socket;
    to.plugMaterial = from.plug;
    to.ropeMaterial = from.rope;
    to.ropeNoShadowMaterial = from.ropeNoShadow;
    to.instrumentMaterial = from.instrument;
    to.instrumentPadMaterial = from.instrumentPad;
  }
};

struct FaultCase {
  std::string name;
  // Either step may be nullptr, so the loop tests it before calling.
  std::function<void(BoardFaultsTest&, LevelController&)> author;  // before set-up
  std::function<void(BoardFaultsTest&, LevelController&)> play;    // after set-up
  std::string warning;
};

TEST_F(BoardFaultsTest, AnIndexOutsideAnAuthoredTableShowsNothingAndWarns) {
  // Expected indices follow the set's colour, blue being 1 and orange 2. Cutting a table to two
  // entries therefore still serves blue and first fails at orange's [2]. Ropes add the wire skin
  // times the number of colours: skin 9 for blue gives 9 * 8 + 1 = 73.
  const std::vector<FaultCase> cases = {
      {"short socket table", [](BoardFaultsTest& t, LevelController&) { t.resources->socketMaterial.resize(2); },
       [](BoardFaultsTest& t, LevelController&) { t.game->CreativeSocket(); },
       "Board1(Clone)/Sockets/Socket2: no entry socketMaterial[2]"},
      {"short plug table", [](BoardFaultsTest& t, LevelController&) { t.resources->plugMaterial.resize(2); }, nullptr,
       "Board1(Clone)/SetOrange/Plug1: no entry plugMaterial[2]"},
      {"short rope table", nullptr, [](BoardFaultsTest&, LevelController& b) { b.ChangeSkinRope(9); },
       "Board1(Clone)/SetBlue: no entry ropeMaterial[73]"},
      {"empty instrument table", [](BoardFaultsTest& t, LevelController&) { t.resources->instrumentMaterial.clear(); },
       nullptr, "Board1(Clone)/Instruments/Fan: no entry instrumentMaterial[1]"},
      {"short pad table", nullptr, [](BoardFaultsTest&, LevelController& b) { b.ChangePad(6); },
       "Board1(Clone): no entry instrumentPadMaterial[6]"},
      {"fewer pads", nullptr, [](BoardFaultsTest&, LevelController& b) { b.ChangePad(-1); },
       "Board1(Clone)/Pad: no pad for board skin -1"},
      {"fewer plug variants", nullptr, [](BoardFaultsTest&, LevelController& b) { b.ChangeSkinPlug(6); },
       "Board1(Clone)/SetBlue/Plug1: no plug variant 6"},
      {"fewer songs", [](BoardFaultsTest&, LevelController& b) { b.SetSongs({b.Songs()[0]}); }, nullptr,
       "Board1(Clone): no song 1 for set SetOrange"},
      {"fewer instruments",
       [](BoardFaultsTest&, LevelController& b) {
         // Instruments pair with sets by position, so losing the Lamp leaves index 1, orange's,
         // without one.
         engine::Destroy(&b.transform().Find("Instruments/Lamp")->gameObject());
       },
       nullptr, "Board1(Clone): no lightbulb 1 for set SetOrange"},
      {"start socket outside the board",
       [](BoardFaultsTest& t, LevelController& b) {
         t.SetsOf(b)[1]->placement = {1, 9};
       },
       nullptr, "Board1(Clone): no socket 9"},
      {"fewer placements than plugs", [](BoardFaultsTest& t, LevelController& b) { t.SetsOf(b)[0]->placement = {2}; },
       nullptr, "Board1(Clone): set SetBlue has no placement 1"},
      {"no background colour", nullptr,
       [](BoardFaultsTest& t, LevelController&) { EXPECT_FALSE(t.resources->BackgroundColor(9).has_value()); },
       "ResourceManager: no entry backgroundColor[9]"},
  };
  const Tables authored = Copy(*resources);
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole tables each time: a case may shorten one.
    Restore(authored, *resources);
    // Without this, a warning logged by an earlier case could satisfy the check below.
    engine::Log::ClearHistory();
    LevelController* board = Board("Board1");
    ASSERT_NE(board, nullptr);
    if (c.author) c.author(*this, *board);
    SetUpBoard(*board);
    game->SetLevelController(board);
    game->IsGameplay(true);
    if (c.play) c.play(*this, *board);
    // At least one rather than exactly one, since the same gap may be reported more than once.
    EXPECT_GE(CountLog(engine::LogLevel::Warning, c.warning), 1) << "expected a warning: " << c.warning << "\n"
                                                                 << Warnings();
    // The board still plays: every set is judged and every plug can be moved.
    game->SoundCheck();
    app->AdvanceSeconds(0.1);
    Plug& plug = *board->plugs[0];
    DragPlug(plug, *board, 3);
    EXPECT_NE(plug.controller->placementID, 0);
    // Each case builds another Board1, so the old one is switched off, destroyed and given a frame
    // before the next begins.
    board->gameObject().SetActive(false);
    engine::Destroy(&board->gameObject());
    app->AdvanceFrame();
  }
}

TEST_F(BoardFaultsTest, ASetWithoutClipOrInstrumentStillConnectsAndFades) {
  LevelController* board = Board("Board1");
  board->SetSongs({board->Songs()[0]});
  engine::Destroy(&board->gameObject().transform().Find("Instruments/Lamp")->gameObject());
  SetUpBoard(*board);
  game->SetLevelController(board);
  SetPlug& orange = *board->setPlugs[1];
  EXPECT_EQ(orange.GetLightBulb(), nullptr);
  ASSERT_NE(orange.ItemBeat(), nullptr) << "a silent source";
  EXPECT_FALSE(orange.ItemBeat()->isPlaying());
  // Marks the plugs as matched directly, without drags, so that SoundCheck finds the set complete.
  for (const engine::Ref<Plug>& plug : orange.plugs) plug->IsMatch(true);
  game->SoundCheck();
  EXPECT_TRUE(orange.isConnected);
  app->AdvanceSeconds(2.1);
  EXPECT_EQ(orange.ItemBeat()->volume(), 1.0f);
  EXPECT_TRUE(board->setPlugs[0]->ItemBeat()->isPlaying()) << "the other set keeps its beat";
}

TEST_F(BoardFaultsTest, APlugWhoseStartSocketIsOffTheBoardSitsOnTheGridUntilMoved) {
  LevelController* board = Board("Board1");
  // Must come before set-up, which reads the placements to seat the plugs.
  SetsOf(*board)[1]->placement = {1, 9};
  SetUpBoard(*board);
  game->SetLevelController(board);
  game->IsGameplay(true);
  Plug& stray = *board->setPlugs[1]->plugs[1];
  EXPECT_EQ(stray.transform().localPosition(), Controller::GridPosition(9, 0));
  EXPECT_FALSE(stray.IsMatch());
  // Socket numbers start at 1 and holders at 0, so socket 5 is holders[4].
  EXPECT_TRUE(board->holders[4]->isAvailable) << "socket 5 stays free";
  DragPlug(stray, *board, 5);
  EXPECT_EQ(stray.controller->placementID, 5);
  EXPECT_FALSE(board->holders[4]->isAvailable);
  EXPECT_FALSE(stray.IsMatch()) << "an orange plug on a blue socket";
  // A retry sends it back off the board, freeing what it held.
  board->ResetAll();
  EXPECT_TRUE(board->holders[4]->isAvailable);
}

}  // namespace
