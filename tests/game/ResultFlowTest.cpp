// The result screens inside the whole game started from its scene file: the back key on the
// time-trial result, and the reward pop-up over the level result turning its display.
#include <gtest/gtest.h>

#include "engine/input/Key.h"
#include "game/core/GameManager.h"
#include "game/ui/UIGetInstrument.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "game/ui/UIResultTime.h"
#include "tests/game/GameTestSupport.h"

namespace {

class ResultFlow : public game_test::GameFixture {
 protected:
  void PressBack() {
    app->input().KeyDown(engine::Key::Escape);
    app->AdvanceFrame();
  }
};

TEST_F(ResultFlow, BackKeyOnTheTimeTrialResultCollectsOnceAndGoesHome) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  gm()->Money(1000);
  // A trial of two boards whose clock ran out.
  gm()->isTimeTrial = true;
  gm()->timeTrialCurrTimeLimit = -1;
  gm()->totalStageTimeTrial = 2;
  gm()->IsGameplay(true);
  gm()->FinishGame();
  ASSERT_TRUE(UntilState(UISTATE::RESULT_TIME, 5));
  UIResultTime* screen = ui()->GetUIResultTime();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->gameObject().activeInHierarchy());
  EXPECT_EQ(screen->rewardText->text(), "<sprite=28> 200");

  PressBack();
  EXPECT_FALSE(screen->nextStage->interactable);
  EXPECT_TRUE(ui()->RaycastShown());
  PressBack();  // swallowed by the blocker
  ASSERT_TRUE(UntilState(UISTATE::MENU, 10));
  EXPECT_EQ(gm()->Money(), 1200);
  EXPECT_EQ(screen->coinText->text(), "1200");
}

TEST_F(ResultFlow, RewardPopUpOverTheResultTurnsItsDisplayToTheNextInstrument) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  gm()->Level(6);  // level 5 was just completed
  ui()->UIState(UISTATE::RESULT, 0);
  ASSERT_TRUE(UntilState(UISTATE::RESULT, 5));
  UIResult* result = ui()->GetUIResult();
  UIGetInstrument* popUp = ui()->GetUIGetInstrument();
  ASSERT_TRUE(result && popUp);
  ASSERT_TRUE(app->AdvanceUntil([popUp] { return popUp->gameObject().activeInHierarchy(); }, 3));
  EXPECT_EQ(popUp->instrumentImg->sprite, popUp->instrumentFill[1]);
  app->AdvanceSeconds(0.6);  // the pop-up's opening; the count reaches its end meanwhile
  EXPECT_EQ(result->percent->text(), "100%");
  Tap(popUp->collect->gameObject());
  ASSERT_TRUE(app->AdvanceUntil([popUp] { return !popUp->gameObject().activeInHierarchy(); }, 3));
  EXPECT_EQ(result->percent->text(), "0%");
  EXPECT_EQ(result->instrumentImg[0]->sprite, result->instrumentBG[1]);
  EXPECT_EQ(result->instrumentImg[1]->sprite, result->instrumentFill[1]);
  EXPECT_FLOAT_EQ(result->instrumentImg[1]->fillAmount(), 0);
  EXPECT_TRUE(result->gameObject().activeInHierarchy()) << "the result stays under the pop-up";
}

}  // namespace
