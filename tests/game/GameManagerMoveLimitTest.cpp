// The move limit when drops overlap: a move counts at the release and the board is judged
// when plugs land, so a second drop let go during the first one's 0.3 s glide must neither
// play past the limit nor have the board judged before it lands.
#include <string>

#include "engine/input/PointerEvent.h"
#include "engine/ui/Text.h"
#include "game/board/Controller.h"
#include "game/ui/UIGameplayMove.h"
#include "tests/game/GameManagerFixture.h"

namespace {

using gm_test::GameManagerFixture;

class GameManagerMoveLimit : public GameManagerFixture {
 protected:
  // Board 1 allows 6 moves. Its blue plugs start in 2 and 4 and its orange ones in 1 and 5;
  // blue belongs in 1 and 5, orange in 2 and 4, with 3 and 6 free.
  void SetUp() override {
    GameManagerFixture::SetUp();
    Open();
    engine::GameObject* panel = scene().CreateObject("GameplayMove");
    movePanel = panel->AddComponent<UIGameplayMove>();
    movePanel->SetEnabled(false);
    movePanel->moveText = scene().CreateObject("MoveText", &panel->transform())->AddComponent<engine::Text>();
    ui->uiGameplayMove = movePanel;
    gm->isLimitMove = true;
    ASSERT_TRUE(Load(false, false, false, 1));
    ASSERT_EQ(board()->limitMove, 6);
    gm->IsGameplay(true);
  }

  Plug* PlugIn(int socket) const {
    for (const auto& plug : board()->plugs) {
      if (plug && plug->controller && plug->controller->placementID == socket) return plug.get();
    }
    return nullptr;
  }
  engine::Vec2 ScreenOf(engine::Vec3 world) const {
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  // A finger presses the plug seated in socket `from`, carries it over socket `to` and lets go;
  // the glide is left running. False when the press was refused (the plug stays seated).
  bool Drop(int from, int to) {
    Plug* moving = PlugIn(from);
    EXPECT_NE(moving, nullptr) << "no plug seated in socket " << from;
    if (!moving) return false;
    Controller& hand = *moving->controller;
    engine::PointerEvent press;
    press.position = press.pressPosition = ScreenOf(moving->transform().position());
    press.target = &moving->gameObject();
    hand.OnPointerDown(press);
    if (!hand.canDrag) return false;
    app->AdvanceFrames(3);
    engine::Vec3 over = board()->Socket(to)->transform().position();
    over.y = moving->transform().position().y;
    moving->transform().SetPosition(over);
    engine::PointerEvent release = press;
    release.position = ScreenOf(over);
    hand.OnPointerUp(release);
    return true;
  }
  void Move(int from, int to) {
    ASSERT_TRUE(Drop(from, to));
    app->AdvanceSeconds(0.7);  // the glide and the lowering
  }
  std::string MovesShown() const { return movePanel->moveText->text(); }
  // Runs `seconds` of frames; false at the first frame the lose screen is asked for.
  testing::AssertionResult NoLoseScreenFor(double seconds) {
    const double end = app->clock().realTime() + seconds;
    while (app->clock().realTime() < end) {
      app->AdvanceFrame();
      if (ui->currState == UISTATE::LOSE) return testing::AssertionFailure() << "the lose screen was asked for";
    }
    return testing::AssertionSuccess();
  }

  UIGameplayMove* movePanel = nullptr;
};

TEST_F(GameManagerMoveLimit, NoPlugComesOutOnceTheLastMoveIsReleasedAndTheBoardIsLostWhenItLands) {
  // Five moves that solve nothing: the orange plug of socket 1 goes to 3 and back, twice, then to 6.
  Move(1, 3);
  Move(3, 1);
  Move(1, 3);
  Move(3, 1);
  Move(1, 6);
  ASSERT_TRUE(gm->IsGameplay());
  ASSERT_EQ(MovesShown(), "5/6");

  ASSERT_TRUE(Drop(2, 3)) << "the sixth move";
  app->AdvanceSeconds(0.1);  // of its 0.3 s glide
  const Plug* refused = PlugIn(4);
  EXPECT_FALSE(Drop(4, 1)) << "a seventh plug must not come out during the last glide";
  EXPECT_EQ(gm->TotalMoves(), 6);
  EXPECT_EQ(MovesShown(), "6/6");
  EXPECT_EQ(refused->controller->placementID, 4) << "the refused plug stays in its socket";

  app->AdvanceSeconds(0.3);
  EXPECT_FALSE(gm->IsGameplay()) << "judged when the last glide landed";
  EXPECT_EQ(gm->TempMoney(), 50);
  app->AdvanceSeconds(0.6);
  EXPECT_EQ(ui->currState, UISTATE::LOSE);
  EXPECT_FALSE(Drop(4, 1)) << "nor afterwards";
  EXPECT_EQ(MovesShown(), "6/6");
}

TEST_F(GameManagerMoveLimit, TheLastMoveReleasedDuringTheGlideBeforeItSolvesTheBoardAndWins) {
  // Four of the six moves that solve board 1; the fifth and sixth overlap.
  Move(1, 3);
  Move(2, 1);
  Move(3, 2);
  Move(4, 3);
  Plug* fifth = PlugIn(5);
  ASSERT_TRUE(Drop(5, 4));
  app->AdvanceSeconds(0.1);
  Plug* sixth = PlugIn(3);
  ASSERT_TRUE(Drop(3, 5)) << "the last move, let go while the fifth still glides";
  EXPECT_EQ(gm->TotalMoves(), 6);

  // The fifth lands first, with the sixth still on its way: no verdict yet.
  app->AdvanceSeconds(0.22);
  ASSERT_TRUE(fifth->IsMatch()) << "the fifth has landed in its socket";
  ASSERT_FALSE(sixth->IsMatch()) << "the sixth is still on its way";
  EXPECT_TRUE(gm->IsGameplay()) << "judged while the last plug was still on its way";
  EXPECT_TRUE(NoLoseScreenFor(3.0));
  EXPECT_TRUE(board()->WinChecker());
  EXPECT_EQ(ui->currState, UISTATE::RESULT);
  EXPECT_EQ(EventsNamed("level_end"), (std::vector<gm_test::Event>{{"level_end", {{"level", "2"}}}}));
  EXPECT_GE(gm->TempMoney(), 150) << "the winner's coins, not the loser's 50";
}

}  // namespace
