// The instrument reward pop-up: the picture of the next level's instrument, and Collect, whose
// closing animation hides the pop-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Animator.h"
#include "tests/game/ResultScreenFixture.h"

namespace {

using result_test::Click;
using result_test::Event;

// Sets a level on the game manager, opens the pop-up and checks which picture it shows. The level
// has to be set before EnableGetInstrument, because that call picks the sprite for the level then
// current. The last test goes through real input, tapping the button and stepping time to see the
// pop-up close.
class ResultRewardPopUp : public result_test::ResultFixture {};

TEST_F(ResultRewardPopUp, ShowsTheInstrumentOfTheCurrentLevel) {
  for (const auto& [level, index] : {std::pair{1, 0}, std::pair{6, 1}, std::pair{11, 2}, std::pair{16, 3}}) {
    SCOPED_TRACE("level " + std::to_string(level));
    game->Level(level);
    ui->GetInstrument(true);
    popUp->EnableGetInstrument();
    EXPECT_TRUE(popUp->gameObject().activeSelf());
    EXPECT_TRUE(popUp->instrumentImg->gameObject().activeSelf());
    EXPECT_EQ(popUp->instrumentImg->sprite, popUp->instrumentFill[index]);
  }
}

TEST_F(ResultRewardPopUp, InstrumentPastItsTableLeavesThePictureOut) {
  game->Level(21);  // instrument 4; the pop-up holds 0 to 3
  ui->GetInstrument(true);
  popUp->EnableGetInstrument();
  EXPECT_FALSE(popUp->instrumentImg->gameObject().activeSelf());
  EXPECT_TRUE(
      engine::Log::Contains(engine::LogLevel::Warning, "GetInstrument: instrumentFill has no sprite at index 4"));

  // Going back to level 6 without closing the pop-up shows that a missing picture is not final:
  // the next fill has to switch the image object on again.
  game->Level(6);
  popUp->EnableGetInstrument();
  EXPECT_TRUE(popUp->instrumentImg->gameObject().activeSelf());
}

TEST_F(ResultRewardPopUp, CollectPlaysTheCloseThatHidesThePopUp) {
  game->Level(6);
  ui->GetInstrument(true);
  popUp->EnableGetInstrument();
  app->AdvanceSeconds(0.6);  // opened
  // Counted after the opening has run, so the comparison below sees only what the tap wrote.
  const std::size_t mark = Events().size();
  Tap(popUp->collect->gameObject());
  EXPECT_EQ(popUp->anim->currentState(), "Close");
  EXPECT_EQ(EventsSince(mark), std::vector<Event>{Click("claim_electronic")});
  EXPECT_TRUE(popUp->gameObject().activeSelf()) << "the closing animation is still playing";
  app->AdvanceSeconds(0.6);
  EXPECT_FALSE(popUp->gameObject().activeSelf());
}

}  // namespace
