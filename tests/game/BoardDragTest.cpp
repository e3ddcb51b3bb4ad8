// Moving plugs: a press lifts a plug out of its socket, a drag carries it across the board and
// a release glides it into the nearest free socket, counting a move; a retry glides every plug
// home. Presses go through the input system and the camera, as a finger's would.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/tween/Tweener.h"
#include "game/autoplay/Finger.h"
#include "tests/game/BoardTestSupport.h"
#include "tests/game/GestureSupport.h"

namespace {

using board_test::BoardFixture;

class BoardDragTest : public BoardFixture {
 protected:
  // Board1: sockets 1..6 want BLUE, ORANGE, NONE, ORANGE, BLUE, NONE; the blue plugs start on
  // 2 and 4, the orange ones on 1 and 5.
  void SetUp() override {
    BoardFixture::SetUp();
    board = LiveBoard("Board1");
    ASSERT_NE(board, nullptr);
    blue1 = board->setPlugs[0]->plugs[0].get();
    blue2 = board->setPlugs[0]->plugs[1].get();
    orange1 = board->setPlugs[1]->plugs[0].get();
    orange2 = board->setPlugs[1]->plugs[1].get();
    app->services().haptics().ClearRecord();
    engine::Log::ClearHistory();
  }
  engine::Vec3 SocketAt(int socket) const { return board->holders[socket - 1]->transform().position(); }
  bool Free(int socket) const { return board->holders[socket - 1]->isAvailable; }
  int EffectsNamed(const std::string& name) const {
    int count = 0;
    for (engine::Transform* root : app->scene().roots()) {
      if (root->gameObject().name() == name + "(Clone)" && !root->gameObject().isDestroying()) ++count;
    }
    return count;
  }
  static void ExpectOver(const Plug& plug, engine::Vec3 socket, float height) {
    const engine::Vec3 at = plug.transform().position();
    EXPECT_NEAR(at.x, socket.x, 1e-4f);
    EXPECT_NEAR(at.y, height, 1e-4f);
    EXPECT_NEAR(at.z, socket.z, 1e-4f);
  }

  LevelController* board = nullptr;
  Plug* blue1 = nullptr;
  Plug* blue2 = nullptr;
  Plug* orange1 = nullptr;
  Plug* orange2 = nullptr;
};

TEST_F(BoardDragTest, PressDragAndReleaseLandsInTheNearestFreeSocketAndCountsAMove) {
  AudioManager* audio = StartAudio();
  engine::InputSystem& input = app->input();
  Press(*blue1);
  ASSERT_EQ(input.pressedObject(), &blue1->gameObject()) << "the press is picked onto the plug";
  EXPECT_TRUE(blue1->controller->canDrag);
  EXPECT_TRUE(Free(2)) << "pressed out of its socket";
  EXPECT_FALSE(blue1->IsMatch());
  EXPECT_EQ(CountPulses(25), 1);
  EXPECT_EQ(audio->PlayedCount(SFX::UNPLUG), 1);
  EXPECT_GT(blue1->transform().position().y, 0.5f) << "lifting";

  // Held over socket 3 (no colour), the plug follows the finger across the board.
  DragOver(*blue1, SocketAt(3));
  EXPECT_NEAR(blue1->transform().position().x, SocketAt(3).x, 0.1f);
  EXPECT_NEAR(blue1->transform().position().z, SocketAt(3).z, 0.1f);
  Release();
  EXPECT_EQ(game->TotalMoves(), 1) << "counted at the release";
  EXPECT_FALSE(blue1->controller->canDrag);
  EXPECT_EQ(blue1->controller->placementID, 3);
  Settle();
  ExpectOver(*blue1, SocketAt(3), 0.5f);
  EXPECT_FALSE(Free(3));
  EXPECT_TRUE(Free(2));
  EXPECT_FALSE(blue1->IsMatch()) << "a socket of no colour matches nothing";
  EXPECT_EQ(CountPulses(25), 2) << "pressed out, then seated";
  EXPECT_EQ(audio->PlayedCount(SFX::PLUG), 1);
  EXPECT_EQ(EffectsNamed("Unplug") + EffectsNamed("Plug"), 2) << "each effect lasts 1.2 s";
  app->AdvanceSeconds(1.5);
  EXPECT_EQ(EffectsNamed("Unplug") + EffectsNamed("Plug"), 0);

  // Into a socket of its colour: matched.
  DragPlug(*orange1, *board, 2);
  EXPECT_EQ(orange1->controller->placementID, 2);
  EXPECT_TRUE(orange1->IsMatch());
  EXPECT_EQ(game->TotalMoves(), 2);
  // A drop on another colour occupies the socket without a match.
  DragPlug(*orange2, *board, 1);
  EXPECT_EQ(orange2->controller->placementID, 1);
  EXPECT_FALSE(Free(1));
  EXPECT_TRUE(Free(5));
  EXPECT_FALSE(orange2->IsMatch());
}

TEST_F(BoardDragTest, ATapIsAMoveThatPutsThePlugBackInItsOwnSocket) {
  game->Tutorial(true);  // the hint is asked to hide; with no screens there is nothing to hide
  Press(*blue2);
  Release();
  Settle();
  EXPECT_EQ(game->TotalMoves(), 1);
  EXPECT_EQ(blue2->controller->placementID, 4);
  ExpectOver(*blue2, SocketAt(4), 0.5f);
  EXPECT_FALSE(Free(4));
}

TEST_F(BoardDragTest, OfTwoFreeSocketsAtTheSameDistanceTheEarlierOneWins) {
  Controller& handler = *blue1->controller;
  board->holders[1]->isAvailable = true;  // as after the press out of socket 2
  // Halfway between sockets 3 and 6 (one row apart), and between 2 and 3 (one column apart).
  struct TieCase {
    engine::Vec3 at;
    int expected;
  };
  const std::vector<TieCase> cases = {
      {(SocketAt(3) + SocketAt(6)) * 0.5f + engine::Vec3(0, 1, 0), 3},
      {(SocketAt(2) + SocketAt(3)) * 0.5f + engine::Vec3(0, 1, 0), 2},
      {(SocketAt(3) + SocketAt(6)) * 0.5f + engine::Vec3(0, 1, -0.01f), 6},  // a little nearer to 6
  };
  for (const TieCase& c : cases) {
    blue1->transform().SetPosition(c.at);
    handler.startPos = SocketAt(2);
    const engine::Vec3 destination = handler.ChooseNearest();
    EXPECT_EQ(handler.placementID, c.expected);
    EXPECT_EQ(destination, engine::Vec3(SocketAt(c.expected).x, c.at.y, SocketAt(c.expected).z))
        << "over the socket, at the plug's height";
  }
  // With no socket free the plug goes back where it was pressed and keeps its number.
  for (const engine::Ref<Holder>& socket : board->holders) socket->isAvailable = false;
  handler.placementID = 2;
  EXPECT_EQ(handler.ChooseNearest(), SocketAt(2));
  EXPECT_EQ(handler.placementID, 2);
}

TEST_F(BoardDragTest, AReleaseDuringTheLiftGlidesAtTheHeightReachedAndThenLowers) {
  Press(*orange1);
  app->AdvanceFrames(5);  // 0.1 s of the 0.3 s lift
  const float reached = orange1->transform().position().y;
  EXPECT_GT(reached, 0.55f);
  EXPECT_LT(reached, 0.95f);
  Release();
  app->AdvanceFrame();
  EXPECT_NEAR(orange1->transform().position().y, reached, 0.02f) << "the lift stopped where it was";
  app->AdvanceSeconds(0.35);
  EXPECT_LT(orange1->transform().position().y, reached) << "lowering after arrival";
  Settle();
  ExpectOver(*orange1, SocketAt(1), 0.5f);
}

TEST_F(BoardDragTest, TwoPlugsReleasedWithinOneGlideLandInTwoDifferentSockets) {
  // The blue plug is let go over socket 3; during its glide the orange one is let go there too.
  PressDragRelease(*blue1, SocketAt(3));
  EXPECT_FALSE(Free(3)) << "taken at the release, before the plug arrives";
  PressDragRelease(*orange1, SocketAt(3));
  EXPECT_TRUE(engine::Tweener::Main().IsTweening(&blue1->transform())) << "the first glide is not over";
  Settle();
  const int first = blue1->controller->placementID;
  const int second = orange1->controller->placementID;
  EXPECT_EQ(first, 3);
  EXPECT_NE(second, first);
  std::set<int> seated;
  for (const engine::Ref<Plug>& plug : board->plugs) {
    const int socket = plug->controller->placementID;
    EXPECT_TRUE(seated.insert(socket).second) << "two plugs in socket " << socket;
    EXPECT_FALSE(Free(socket));
    ExpectOver(*plug, SocketAt(socket), 0.5f);
  }
  EXPECT_EQ(game->TotalMoves(), 2);
}

TEST_F(BoardDragTest, APlugReleasedWhileTheBoardSlidesLandsOnItsSocket) {
  // A new board goes live while it is still sliding into place: the glide must ride along.
  PressDragRelease(*blue1, SocketAt(3));
  engine::Transform& slide = board->transform();
  for (int frame = 0; frame < 10; ++frame) {
    slide.SetPosition(slide.position() + engine::Vec3(0.05f, 0, 0));
    app->AdvanceFrame();
  }
  Settle();
  EXPECT_EQ(blue1->controller->placementID, 3);
  ExpectOver(*blue1, SocketAt(3), 0.5f);
}

TEST_F(BoardDragTest, AFingerHeldStillWhileTheBoardMovesDropsThePlugOnTheSocketUnderIt) {
  // The finger holds the blue plug over socket 3 and stops; the board moves one row toward the
  // camera under it, bringing socket 6 under the finger before it lets go.
  Press(*blue1);
  DragOver(*blue1, SocketAt(3));
  app->AdvanceSeconds(0.35);  // the lift is over: from now on only the board moves
  const engine::Vec2 finger = app->input().pointerPosition();
  const engine::Vec2 drawn = ScreenOf(blue1->transform().position());
  engine::Transform& slide = board->transform();
  for (int frame = 0; frame < 20; ++frame) {
    slide.SetPosition(slide.position() + engine::Vec3(0, 0, 0.05f));
    app->AdvanceFrame();
    const float off = glm::length(ScreenOf(blue1->transform().position()) - drawn);
    ASSERT_LT(off, 0.5f) << "frame " << frame << ": the plug is carried " << off << " px away from the finger";
  }
  ASSERT_EQ(app->input().pointerPosition(), finger) << "the finger did not move";
  Release();
  EXPECT_EQ(blue1->controller->placementID, 6);
  Settle();
  ExpectOver(*blue1, SocketAt(6), 0.5f);
  EXPECT_TRUE(Free(3));
}

TEST_F(BoardDragTest, AScriptedDragOnABoardStillSlidingInLandsOnTheSocketItAimedAt) {
  // As a new board comes in: it slides 10 units into place in 0.6 s, and while it is still on
  // its way the finger drags the blue plug from socket 2 to its neighbour, socket 3.
  engine::Transform& slide = board->transform();
  const engine::Vec3 rest = slide.position();
  slide.SetPosition(rest - engine::Vec3(10, 0, 0));
  engine::Tweener::Main().Move(slide, rest, 0.6f).SetEase(engine::Ease::Linear);
  app->AdvanceSeconds(0.4);
  Finger finger(*app);
  ASSERT_EQ(finger.Drag(*blue1, *board->holders[2]), "");
  game_test::PlayGesture(*app, finger);
  EXPECT_EQ(blue1->controller->placementID, 3);
  Settle();
  ExpectOver(*blue1, SocketAt(3), 0.5f);
}

TEST_F(BoardDragTest, APlugPressedAgainDuringItsGlideGivesUpTheSocketItWasHeadingFor) {
  PressDragRelease(*blue1, SocketAt(3));
  ASSERT_FALSE(Free(3));
  Press(*blue1);
  EXPECT_TRUE(Free(3));
  EXPECT_EQ(blue1->controller->placementID, 3);
  DragOver(*blue1, SocketAt(6));
  Release();
  Settle();
  EXPECT_EQ(blue1->controller->placementID, 6);
  EXPECT_TRUE(Free(3));
  EXPECT_TRUE(Free(2));
  EXPECT_FALSE(Free(6));
  EXPECT_EQ(game->TotalMoves(), 2);
}

TEST_F(BoardDragTest, PlugsDoNotMoveWhileTheBoardIsNotLive) {
  game->IsGameplay(false);
  const engine::Vec3 home = blue1->transform().position();
  PressDragRelease(*blue1, SocketAt(3));
  Settle();
  EXPECT_EQ(blue1->transform().position(), home);
  EXPECT_FALSE(Free(2));
  EXPECT_EQ(game->TotalMoves(), 0);
  EXPECT_EQ(CountPulses(25), 0);

  // Lifted when play stopped, a plug waits for a release once play is back.
  game->IsGameplay(true);
  Press(*blue1);
  game->IsGameplay(false);
  Release();
  EXPECT_TRUE(blue1->controller->canDrag);
  EXPECT_EQ(game->TotalMoves(), 0);
  game->IsGameplay(true);
  // The engine hands a later release to the plug it pressed; here the finger never moved.
  const engine::Vec2 finger = app->input().pointerPosition();
  blue1->controller->OnPointerUp({finger, finger, {0, 0}, &blue1->gameObject()});
  Settle();
  EXPECT_FALSE(blue1->controller->canDrag);
  EXPECT_EQ(game->TotalMoves(), 1);
  EXPECT_EQ(blue1->controller->placementID, 2);
}

// A plug still lifted when play stopped (the last allowed move landed while it was held) goes
// home with the retry, and its lift is over: the release of a later press, one that play refused
// while the retry's pause ran, leaves it in the socket it holds again.
TEST_F(BoardDragTest, ARetryEndsALiftSoALaterReleaseMovesNothing) {
  Press(*blue1);
  game->IsGameplay(false);
  Release();
  board->ResetAll();
  app->AdvanceSeconds(0.6);
  game->IsGameplay(true);
  blue1->controller->OnPointerUp({});
  Settle();
  EXPECT_EQ(blue1->controller->placementID, 2);
  EXPECT_EQ(game->TotalMoves(), 0);
  for (int socket = 1; socket <= 6; ++socket) {
    bool holdsAPlug = false;
    for (const Plug* plug : {blue1, blue2, orange1, orange2}) holdsAPlug |= plug->controller->placementID == socket;
    EXPECT_EQ(Free(socket), !holdsAPlug) << "socket " << socket;
  }
}

TEST_F(BoardDragTest, RetryFreesEverySocketAndGlidesEachPlugHomeWithItsMatchRecordedAtOnce) {
  DragPlug(*blue1, *board, 3);
  DragPlug(*orange2, *board, 6);
  board->ResetAll();
  for (const engine::Ref<SetPlug>& set : board->setPlugs) {
    for (std::size_t j = 0; j < set->plugs.size(); ++j) {
      EXPECT_EQ(set->plugs[j]->controller->placementID, set->placement[j]);
    }
  }
  for (int socket = 1; socket <= 6; ++socket) EXPECT_EQ(Free(socket), socket == 3 || socket == 6) << socket;
  EXPECT_NE(blue1->transform().position().x, SocketAt(2).x) << "still gliding";
  app->AdvanceSeconds(0.55);
  ExpectOver(*blue1, SocketAt(2), 0.5f);
  ExpectOver(*orange2, SocketAt(5), 0.5f);
}

TEST_F(BoardDragTest, RetryOnABoardThatStartsMatchedConnectsAtOnce) {
  // The same board with every plug starting in a socket of its colour.
  LevelController* matched = Board("Board1");
  std::vector<SetPlug*> sets = matched->gameObject().GetComponentsInChildren<SetPlug>();
  sets[0]->placement = {1, 5};
  sets[1]->placement = {2, 4};
  board->gameObject().SetActive(false);
  SetUpBoard(*matched);
  game->SetLevelController(matched);
  EXPECT_TRUE(matched->WinChecker());
  EXPECT_FALSE(matched->setPlugs[0]->isConnected) << "not judged until the first recheck";
  Plug& plug = *matched->setPlugs[0]->plugs[0];
  DragPlug(plug, *matched, 3);
  EXPECT_FALSE(matched->setPlugs[0]->isConnected);
  matched->ResetAll();
  EXPECT_TRUE(plug.IsMatch()) << "recorded before the glide ends";
  game->SoundCheck();
  EXPECT_TRUE(matched->setPlugs[0]->isConnected);
  EXPECT_TRUE(matched->setPlugs[1]->isConnected);
}

TEST_F(BoardDragTest, SolvingTheBoardWithTheLastAllowedMoveWinsAndRunningOutLoses) {
  game->isLimitMove = true;
  ASSERT_EQ(board->limitMove, 6);
  // Orange out of the way, blue home, orange home: six moves.
  const std::vector<std::pair<Plug*, int>> moves = {{orange1, 3}, {blue1, 1}, {orange1, 2},
                                                    {orange2, 6}, {blue2, 5}, {orange2, 4}};
  for (std::size_t i = 0; i < moves.size(); ++i) {
    EXPECT_FALSE(board->WinChecker());
    EXPECT_TRUE(game->IsGameplay()) << "move " << i;
    DragPlug(*moves[i].first, *board, moves[i].second);
    EXPECT_EQ(moves[i].first->controller->placementID, moves[i].second);
  }
  EXPECT_EQ(game->TotalMoves(), 6);
  EXPECT_TRUE(board->WinChecker());
  EXPECT_TRUE(board->LoseChecker()) << "no moves are left either";
  EXPECT_FALSE(game->IsGameplay()) << "the game ended";
  for (const engine::Ref<SetPlug>& set : board->setPlugs) EXPECT_TRUE(set->isConnected);
  EXPECT_EQ(CountPulses(50), 2 + 1) << "both sets at the last recheck, blue once before";
}

TEST_F(BoardDragTest, TheDropThatUsesTheLastMoveLosesAnUnsolvedBoard) {
  game->isLimitMove = true;
  board->limitMove = 2;
  DragPlug(*orange1, *board, 3);
  EXPECT_TRUE(game->IsGameplay());
  DragPlug(*orange1, *board, 6);
  EXPECT_TRUE(board->LoseChecker());
  EXPECT_FALSE(game->IsGameplay());
  // Presses are refused from now on.
  DragPlug(*blue1, *board, 3);
  EXPECT_EQ(game->TotalMoves(), 2);
}

}  // namespace
