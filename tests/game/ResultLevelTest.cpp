// The level result screen: the video offer and its analytics, the progress toward the next
// instrument with its count-up, the reward pop-up every fifth level, and a single collect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/AdService.h"
#include "tests/game/ResultScreenFixture.h"

namespace {

using result_test::Click;
using result_test::Event;
using result_test::Video;

// Tests set the level before Open, as the opening picks the instrument from it; those that loop
// call Close between rounds.
class ResultLevel : public result_test::ResultFixture {
 protected:
  engine::GameObject* display() const { return &result->instrumentImg[0]->gameObject(); }
  static engine::GameObject* ParentOf(const engine::Component& part) {
    engine::Transform* parent = part.transform().parent();
    return parent ? &parent->gameObject() : nullptr;
  }
  engine::GameObject* bar() const { return ParentOf(*result->fill); }
  std::string percent() const { return result->percent->text(); }

  // Every new text of the percent label while `seconds` pass.
  std::vector<std::string> PercentTexts(double seconds) {
    // The text at the call is the baseline and is not listed, so an unchanged label gives an empty
    // list. With one sample a frame, a match with Count proves that no percentage was skipped.
    std::vector<std::string> seen;
    std::string last = percent();
    const double end = app->clock().realTime() + seconds;
    while (app->clock().realTime() < end) {
      app->AdvanceFrame();
      if (percent() != last) seen.push_back(last = percent());
    }
    return seen;
  }

  static std::vector<std::string> Count(int from, int to) {
    std::vector<std::string> texts;
    for (int p = from; p <= to; ++p) texts.push_back(std::to_string(p) + "%");
    return texts;
  }

  // Switches both objects off at once. A pop-up left over from a fifth level would still be active
  // when the next round checks for it.
  void Close() {
    result->gameObject().SetActive(false);
    popUp->gameObject().SetActive(false);
  }
};

// The offer is random, so forty openings are counted against loose bounds: 6 to 34 triples pass,
// while a draw stuck on one offer would give 0 or 40 and fail.
TEST_F(ResultLevel, OfferIsDrawnAtEveryOpeningAndShowsItsBadge) {
  int triples = 0;
  for (int opening = 0; opening < 40; ++opening) {
    engine::GameObject* area = ParentOf(*result->watchAds[0]);
    ASSERT_NE(area, nullptr);
    // Hidden by hand first, so that finding it active afterwards proves the opening switched it
    // on.
    area->SetActive(false);
    Open(result);
    EXPECT_TRUE(area->activeSelf()) << "the offer area is shown at every opening";
    EXPECT_EQ(result->ads3x->activeSelf(), result->tripleAds);
    EXPECT_EQ(result->ads2x->activeSelf(), !result->tripleAds);
    triples += result->tripleAds ? 1 : 0;
    Close();
  }
  EXPECT_GT(triples, 5);
  EXPECT_LT(triples, 35);
}

// Each case starts from 1000 coins and an offer worth 100, so a rewarded triple video ends at
// 1300. A video that fails to show falls back to the plain collect of 100. The rv_rewarded event
// also appears for a video closed early, so only the balance proves payment.
TEST_F(ResultLevel, VideoPathsPayOrLeaveTheScreenAsItWas) {
  struct Case {
    const char* name;
    engine::AdMode mode;
    bool closedEarly;  // the player shut the video before its reward
    bool buttonsLive;
    std::vector<Event> events;
    int paid;  // coins on top of the balance, with tripleAds set
  };
  const std::vector<Case> cases = {
      {"ready", engine::AdMode::Ready, false, true,
       {Click("multiply"), Video("rv_attempt"), Video("rv_rewarded")}, 300},
      {"none", engine::AdMode::None, false, false, {Click("multiply"), Video("rv_attempt")}, 0},
      {"fails to show", engine::AdMode::Fail, false, true,
       {Click("multiply"), Video("rv_attempt"), Video("rv_rewarded"), Click("next_stage")}, 100},
      {"closed without reward", engine::AdMode::Ready, true, true,
       {Click("multiply"), Video("rv_attempt"), Video("rv_rewarded")}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app->services().ads().SetMode(c.mode);
    game->Money(1000);
    OfferTrialCoins(1);
    Open(result);
    app->AdvanceFrame();
    // Set after the opening, which draws the offer at random and would overwrite an earlier value.
    result->tripleAds = true;
    EXPECT_EQ(result->watchAds[0]->interactable, c.buttonsLive);
    EXPECT_EQ(result->watchAds[1]->interactable, c.buttonsLive);
    EXPECT_TRUE(result->nextStage->interactable);

    const std::size_t mark = Events().size();
    // Called directly because with no video available the buttons are dead and a tap could not
    // reach this path.
    result->WatchAds();
    if (c.closedEarly) ads->RewardedVideoAdClosedEvent();
    app->AdvanceSeconds(5);
    EXPECT_EQ(EventsSince(mark), c.events);
    EXPECT_EQ(game->Money(), 1000 + c.paid);
    if (c.paid == 0) {
      EXPECT_TRUE(result->nextStage->interactable) << "the player can still collect";
      EXPECT_FALSE(ui->RaycastShown());
      EXPECT_FALSE(curtain->activeSelf());
    } else {
      EXPECT_TRUE(curtain->activeSelf()) << "the level transition followed the payout";
    }
    // Close leaves the curtain alone, and one left up by a paying case would fail a later case
    // that pays nothing.
    curtain->SetActive(false);
    Close();
  }
}

TEST_F(ResultLevel, BothVideoButtonsAskForTheVideo) {
  for (int button = 0; button < 2; ++button) {
    SCOPED_TRACE("button " + std::to_string(button));
    Open(result);
    app->AdvanceFrame();
    const std::size_t mark = Events().size();
    Tap(result->watchAds[button]->gameObject());
    const std::vector<Event> events = EventsSince(mark);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], Video("rv_rewarded"));
    app->AdvanceSeconds(5);  // the video plays out and pays
    // A blocker still up from the payout would swallow the tap on the second button.
    ui->RaycastTarget(false);
    Close();
  }
}

// With n levels completed, the opening shows (n - 1) % 5 steps of 20% on instrument (n - 1) / 5,
// and the count adds one step. For 18 that is 17: instrument 3, from 40% up to 60%. Level 19 hides
// the display and the bar while the label still counts 61 to 80; at 20 and 33 nothing counts.
TEST_F(ResultLevel, ProgressOpensBeforeTheCompletedLevelAndCountsUpToIt) {
  struct Case {
    int completed;
    bool shown;
    int index;
    const char* opening;
    float openingFill;
    int countFrom;  // 0: no count
    float finalFill;
    bool popUp;
  };
  const std::vector<Case> cases = {
      {1, true, 0, "0%", 0.0f, 1, 0.2f, false},      {4, true, 0, "60%", 0.6f, 61, 0.8f, false},
      {5, true, 0, "80%", 0.8f, 81, 1.0f, true},     {10, true, 1, "80%", 0.8f, 81, 1.0f, true},
      {18, true, 3, "40%", 0.4f, 41, 0.6f, false},   {19, false, 0, "", 0, 61, 0.8f, false},
      {20, false, 0, "", 0, 0, 0, false},            {33, false, 0, "", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("completed level " + std::to_string(c.completed));
    game->Level(c.completed + 1);
    // A text the screen would not write, so a matching percentage must come from this opening.
    result->percent->SetText("stale");
    Open(result);
    EXPECT_EQ(display()->activeSelf(), c.shown);
    EXPECT_EQ(bar()->activeSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(result->instrumentImg[0]->sprite, result->instrumentBG[c.index]);
      EXPECT_EQ(result->instrumentImg[1]->sprite, result->instrumentFill[c.index]);
      EXPECT_EQ(percent(), c.opening);
      EXPECT_FLOAT_EQ(result->instrumentImg[1]->fillAmount(), c.openingFill);
      EXPECT_FLOAT_EQ(result->fill->fillAmount(), c.openingFill);
    }

    // The opening animation starts the progress.
    const std::vector<std::string> counted = PercentTexts(1.5);
    if (c.countFrom > 0) {
      EXPECT_EQ(counted, Count(c.countFrom, c.countFrom + 19));
      EXPECT_NEAR(result->instrumentImg[1]->fillAmount(), c.finalFill, 1e-5f);
      EXPECT_NEAR(result->fill->fillAmount(), c.finalFill, 1e-5f);
    } else {
      EXPECT_TRUE(counted.empty());
    }
    EXPECT_EQ(popUp->gameObject().activeSelf(), c.popUp);
    Close();
  }
}

// The pop-up is one instrument ahead of the bar that just filled: after level 5 the current level
// is 6, and (6 - 1) / 5 picks index 1.
TEST_F(ResultLevel, PopUpShowsTheInstrumentOfTheNextLevel) {
  for (const auto& [completed, index] : {std::pair{5, 1}, std::pair{10, 2}, std::pair{15, 3}}) {
    SCOPED_TRACE("completed level " + std::to_string(completed));
    game->Level(completed + 1);
    Open(result);
    app->AdvanceSeconds(1.5);
    ASSERT_TRUE(popUp->gameObject().activeSelf());
    popUp->EnableGetInstrument();
    EXPECT_EQ(popUp->instrumentImg->sprite, popUp->instrumentFill[index]);
    EXPECT_TRUE(popUp->instrumentImg->gameObject().activeSelf());
    Close();
  }
}

// NextInstrument works from the current level, without the step back that the opening takes. At
// level 6 the opening shows instrument 0, and the turn gives instrument 1 at 0%.
TEST_F(ResultLevel, NextInstrumentTurnsTheDisplayToTheNextLevelsInstrument) {
  game->Level(6);
  Open(result);
  app->AdvanceSeconds(1.5);
  ASSERT_EQ(percent(), "100%");
  result->NextInstrument();
  EXPECT_TRUE(display()->activeSelf());
  EXPECT_EQ(result->instrumentImg[0]->sprite, result->instrumentBG[1]);
  EXPECT_EQ(result->instrumentImg[1]->sprite, result->instrumentFill[1]);
  EXPECT_FLOAT_EQ(result->instrumentImg[1]->fillAmount(), 0);
  EXPECT_FLOAT_EQ(result->fill->fillAmount(), 0);
  EXPECT_EQ(percent(), "0%");

  // Past the last instrument the display goes.
  game->Level(21);
  result->NextInstrument();
  EXPECT_FALSE(display()->activeSelf());
}

TEST_F(ResultLevel, NextInstrumentStopsACountStillRunning) {
  game->Level(6);
  Open(result);
  app->AdvanceSeconds(0.45);  // the count has begun
  ASSERT_NE(percent(), "80%");
  result->NextInstrument();
  // Long enough for a count left running to write over the 0%.
  app->AdvanceSeconds(1.0);
  EXPECT_EQ(percent(), "0%");
  EXPECT_FLOAT_EQ(result->instrumentImg[1]->fillAmount(), 0);
}

// One collect makes 40 + 100 = 140; a second would give 240 and another click event.
TEST_F(ResultLevel, NextCollectsOnceEvenWhenTappedTwice) {
  game->Money(40);
  OfferTrialCoins(1);
  Open(result);
  app->AdvanceFrame();
  const std::size_t mark = Events().size();
  Tap(result->nextStage->gameObject());
  EXPECT_TRUE(ui->RaycastShown());
  EXPECT_FALSE(result->nextStage->interactable);
  Tap(result->nextStage->gameObject());
  result->NextStage();  // nor a call that gets past the blocker
  app->AdvanceSeconds(1.5);
  EXPECT_EQ(EventsSince(mark), std::vector<Event>{Click("next_stage")});
  EXPECT_EQ(game->Money(), 140);
}

// The video is still playing when Next collects the plain 100 coins. Five seconds let it finish,
// and its reward must add nothing, whichever offer was drawn.
TEST_F(ResultLevel, VideoRewardAfterNextWasTappedPaysNothingMore) {
  game->Money(0);
  OfferTrialCoins(1);
  Open(result);
  app->AdvanceFrame();
  result->WatchAds();
  result->NextStage();
  app->AdvanceSeconds(5);
  EXPECT_EQ(game->Money(), 100);
}

TEST_F(ResultLevel, InstrumentMissingFromTheSpriteTablesIsNotShown) {
  result->instrumentBG.resize(2);
  game->Level(19);  // instrument 3
  Open(result);
  EXPECT_FALSE(display()->activeSelf());
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Result: instrumentBG has no sprite at index 3"));
  // The bar beside it still tells the progress.
  EXPECT_TRUE(bar()->activeSelf());
  EXPECT_EQ(percent(), "40%");

  // The warning from the first opening would otherwise still be in the history and fail the last
  // check.
  engine::Log::ClearHistory();
  game->Level(6);  // instrument 0 is there
  Open(result);
  EXPECT_TRUE(display()->activeSelf());
  EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "instrumentBG"));
}

}  // namespace
