// The rules of one board: which plug matches, when a set connects, when the board is won or
// lost, what a win pays, and how a set's beat fades with its connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/EnumNames.h"
#include "tests/game/BoardTestSupport.h"

namespace {

using board_test::BoardFixture;

class BoardRulesTest : public BoardFixture {
 protected:
  // Puts every plug of `set` into a socket of colour `socketColor` (as far as the test cares).
  static void MatchAll(SetPlug& set, COLOR socketColor) {
    // A bare Holder with a colour is enough, as no plug is moved. Only the plugs' match flags
    // change here; the set's isConnected keeps its old value until ConnectedChecker runs.
    Holder holder;
    holder.needColor = socketColor;
    for (const engine::Ref<Plug>& plug : set.plugs) plug->MatchChecker(holder);
  }
};

struct MatchCase {
  COLOR plug;
  COLOR socket;
  bool match;
};

TEST_F(BoardRulesTest, APlugMatchesOnlyASocketOfItsOwnColour) {
  const std::vector<MatchCase> cases = {
      {COLOR::BLUE, COLOR::BLUE, true}, {COLOR::BLUE, COLOR::ORANGE, false},  {COLOR::DARKBLUE, COLOR::BLUE, false},
      {COLOR::RED, COLOR::NONE, false}, {COLOR::YELLOW, COLOR::YELLOW, true}, {COLOR::NONE, COLOR::NONE, true},
  };
  engine::GameObject* object = app->scene().CreateObject("Plug");
  Plug* plug = object->AddComponent<Plug>();
  for (const MatchCase& match : cases) {
    Holder holder;
    holder.needColor = match.socket;
    plug->color = match.plug;
    // Starts the flag at the opposite of the expected answer, so a check that writes nothing fails
    // on each row. BLUE on BLUE starts at false and has to become true.
    plug->IsMatch(!match.match);
    plug->MatchChecker(holder);
    EXPECT_EQ(plug->IsMatch(), match.match) << engine::EnumName(match.plug) << " in " << engine::EnumName(match.socket);
  }
  // A socket of no colour matches none of the real colours.
  for (int c = 1; c <= 8; ++c) {
    Holder neutral;
    // The last row of the table leaves the flag true, so the first colour here also shows that a
    // mismatch clears it.
    plug->color = static_cast<COLOR>(c);
    plug->MatchChecker(neutral);
    EXPECT_FALSE(plug->IsMatch());
  }
}

TEST_F(BoardRulesTest, ASetConnectsWhenEveryPlugMatchesAndTheBoardIsWonWhenEveryPlugDoes) {
  LevelController* board = Board("Board1");
  SetUpBoard(*board);
  SetPlug& blue = *board->setPlugs[0];
  SetPlug& orange = *board->setPlugs[1];
  blue.ConnectedChecker();
  EXPECT_FALSE(blue.isConnected);
  EXPECT_FALSE(board->WinChecker());

  // Raises the flag of one plug by hand, with no socket involved: a set is judged from its plugs'
  // flags.
  blue.plugs[0]->IsMatch(true);
  blue.ConnectedChecker();
  EXPECT_FALSE(blue.isConnected) << "one plug of two";
  MatchAll(blue, COLOR::BLUE);
  blue.ConnectedChecker();
  EXPECT_TRUE(blue.isConnected);
  EXPECT_FALSE(board->WinChecker()) << "orange is still out";

  // ConnectedChecker is not called for orange, so the win expected next has to come from the
  // plugs' flags and not from isConnected.
  MatchAll(orange, COLOR::ORANGE);
  EXPECT_TRUE(board->WinChecker());
  // The win is worked out anew on each call: one plug taken out is enough to withdraw it.
  orange.plugs[1]->IsMatch(false);
  EXPECT_FALSE(board->WinChecker());
  // Lifting a plug does not disconnect its set until the set is judged again.
  blue.plugs[1]->IsMatch(false);
  EXPECT_TRUE(blue.isConnected);
  blue.ConnectedChecker();
  EXPECT_FALSE(blue.isConnected);
}

TEST_F(BoardRulesTest, EmptySetsAndBoardsCountAsConnectedAndSolved) {
  engine::GameObject* root = app->scene().CreateObject("EmptyBoard");
  LevelController* board = root->AddComponent<LevelController>();
  // The set has to hang under the board before Init, which gathers the board's parts from the
  // hierarchy.
  SetPlug* set = app->scene().CreateObject("EmptySet", &root->transform())->AddComponent<SetPlug>();
  board->Init();
  // "Every plug matches" holds when there are no plugs, so an empty board counts as won.
  EXPECT_TRUE(board->WinChecker());
  set->ConnectedChecker();
  EXPECT_TRUE(set->isConnected);
  // No clip and no instrument: the set still has its silent beat and still connects.
  ASSERT_NE(set->ItemBeat(), nullptr);
  EXPECT_FALSE(set->ItemBeat()->isPlaying());
}

struct LoseCase {
  bool limited;
  int limit;
  int moves;
  // The limit minus the moves, in either mode and not held at zero: 5 - 6 gives -1.
  int left;
  // True when the mode is limited and nothing is left. A limit of 0 is therefore lost before the
  // first move.
  bool lost;
};

TEST_F(BoardRulesTest, TheBoardIsLostOnceTheMovesAreSpentInLimitedMode) {
  // Past the limit is spent too: a count that ever overshot must not play on.
  const std::vector<LoseCase> cases = {
      {true, 5, 0, 5, false},  {true, 5, 4, 1, false},   {true, 5, 5, 0, true}, {true, 5, 6, -1, true},
      {false, 5, 5, 0, false}, {false, 5, 9, -4, false}, {true, 0, 0, 0, true},
  };
  LevelController* board = Board("Board1");
  for (const LoseCase& c : cases) {
    // The mode and the move count live in the game manager, the limit in the board, so each row
    // has to set all three.
    game->isLimitMove = c.limited;
    board->limitMove = c.limit;
    game->TotalMoves(c.moves);
    EXPECT_EQ(board->LimitMoveLeft(), c.left);
    EXPECT_EQ(board->LoseChecker(), c.lost) << "limited " << c.limited << ", " << c.moves << " of " << c.limit;
  }
}

struct RewardCase {
  DIFFICULTY difficulty;
  int lowest;
  int highest;  // included
};

TEST_F(BoardRulesTest, AWinPaysADrawWithinTheBoardsDifficultyRange) {
  const std::vector<RewardCase> cases = {
      {DIFFICULTY::EASY, 150, 499}, {DIFFICULTY::NORMAL, 450, 699}, {DIFFICULTY::HARD, 600, 899}};
  LevelController* board = Board("Board1");
  for (const RewardCase& c : cases) {
    board->difficulty = c.difficulty;
    // Both start values lie outside every range, so the first draw replaces them.
    int lowest = 1 << 30;
    int highest = -1;
    // The draws must be many enough to reach both ends. EASY has 350 possible sums, 150 to 499;
    // with an even draw, the five sums at one end come up about 4000 * 5 / 350 = 57 times.
    for (int i = 0; i < 4000; ++i) {
      const int money = board->MoneyCounter();
      lowest = std::min(lowest, money);
      highest = std::max(highest, money);
    }
    EXPECT_GE(lowest, c.lowest);
    EXPECT_LE(highest, c.highest) << "the upper bound is never paid";
    // Both ends of the range come up: the draw is over the whole range.
    EXPECT_LT(lowest, c.lowest + 5);
    EXPECT_GT(highest, c.highest - 5);
  }
  // A difficulty that none of the rows uses pays nothing.
  board->difficulty = static_cast<DIFFICULTY>(7);
  EXPECT_EQ(board->MoneyCounter(), 0);
}

TEST_F(BoardRulesTest, RecheckPulsesOncePerConnectedSetAndFadesEachBeatByItsState) {
  LevelController* board = LiveBoard("Board2");
  // Set 1 is left unmatched on purpose, so that the recheck has to tell the sets apart: two pulses
  // for three sets.
  MatchAll(*board->setPlugs[0], COLOR::GREEN);
  MatchAll(*board->setPlugs[2], COLOR::PURPLE);
  game->SoundCheck();
  EXPECT_EQ(CountPulses(50), 2);
  // Longer than a whole fade-in, which takes one step at once and three more half a second apart,
  // 1.5 s in all.
  app->AdvanceSeconds(2.5);
  EXPECT_EQ(board->setPlugs[0]->ItemBeat()->volume(), 1.0f);
  EXPECT_EQ(board->setPlugs[1]->ItemBeat()->volume(), 0.0f);
  EXPECT_EQ(board->setPlugs[2]->ItemBeat()->volume(), 1.0f);
  board->SoundOff();
  app->AdvanceSeconds(0.5);
  for (const engine::Ref<SetPlug>& set : board->setPlugs) EXPECT_EQ(set->ItemBeat()->volume(), 0.0f);
  // With vibration switched off no recheck pulses.
  app->services().haptics().ClearRecord();
  // The record was emptied first, or the two earlier pulses would be counted again. Sets 0 and 2
  // have not been unmatched, so the silence is due to the switch.
  app->services().haptics().SetEnabled(false);
  game->SoundCheck();
  EXPECT_EQ(CountPulses(50), 0);
}

// The volumes of one fade, read on each frame after it starts, and the real time of each change.
struct Step {
  float volume;
  double at;
};
// The volume at the call is only the baseline: a step that BeatVolume takes at once is not listed,
// and callers check it beforehand. Two changes within one frame would show as one Step. The loop
// runs on real time, so it also ends while the play is paused.
std::vector<Step> RecordFade(engine::HeadlessApp& app, const engine::AudioSource& beat, double seconds) {
  std::vector<Step> steps;
  const double start = app.clock().realTime();
  float last = beat.volume();
  while (app.clock().realTime() - start < seconds) {
    app.AdvanceFrame();
    if (beat.volume() != last) {
      last = beat.volume();
      steps.push_back({last, app.clock().realTime() - start});
    }
  }
  return steps;
}

TEST_F(BoardRulesTest, AFadeInRisesAQuarterEveryHalfSecondOfRealTimeEvenWhileThePlayIsPaused) {
  LevelController* board = LiveBoard("Board1");
  SetPlug& set = *board->setPlugs[0];
  engine::AudioSource& beat = *set.ItemBeat();
  // With a time scale of 0, a fade that waited in play time would stay at its first step.
  app->clock().SetTimeScale(0);
  set.BeatVolume(1);
  EXPECT_EQ(beat.volume(), 0.25f) << "the first step is taken at once";
  const std::vector<Step> steps = RecordFade(*app, beat, 2.5);
  ASSERT_EQ(steps.size(), 3u);
  const float volumes[] = {0.5f, 0.75f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    // Quarters are exact in binary, so they can be compared with EXPECT_EQ; the fifths of the
    // fade-out cannot.
    EXPECT_EQ(steps[i].volume, volumes[i]);
    EXPECT_NEAR(steps[i].at, 0.5 * (i + 1), 0.05);
  }
}

TEST_F(BoardRulesTest, AFadeOutFallsInSixStepsOfAFifthIncludingTheFloatResidue) {
  LevelController* board = LiveBoard("Board1");
  SetPlug& set = *board->setPlugs[0];
  engine::AudioSource& beat = *set.ItemBeat();
  // Puts the beat at full volume directly, without a fade that would still be running.
  beat.SetVolume(1);
  set.BeatVolume(0);
  EXPECT_FLOAT_EQ(beat.volume(), 0.8f);
  const std::vector<Step> steps = RecordFade(*app, beat, 1.0);
  // One step was taken at once; five follow: 0.6, 0.4, 0.2, a tiny rest and 0. A fifth has no
  // exact float value, so five subtractions from 1 do not land on zero and a sixth step is needed.
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_FLOAT_EQ(steps[0].volume, 0.6f);
  EXPECT_FLOAT_EQ(steps[2].volume, 0.2f);
  EXPECT_GT(steps[3].volume, 0.0f) << "a residue of float arithmetic";
  EXPECT_LT(steps[3].volume, 1e-6f);
  EXPECT_EQ(steps[4].volume, 0.0f);
  // Five waits of 0.04 s, each rounded up to whole frames.
  EXPECT_GE(steps[4].at, 5 * 0.04);
  // Each wait may overrun by less than a frame of 1/60 s, so five waits end before 0.2 + 0.083 s.
  EXPECT_LT(steps[4].at, 5 * 0.04 + 5.0 / 60);
}

TEST_F(BoardRulesTest, TheNewestFadeTakesOverFromTheCurrentVolume) {
  LevelController* board = LiveBoard("Board1");
  SetPlug& set = *board->setPlugs[0];
  engine::AudioSource& beat = *set.ItemBeat();
  beat.SetVolume(1);
  set.BeatVolume(0);
  // Stops the fade-out midway, after 0.8 and 0.6. The limit of 0.61 leaves room for float error.
  app->AdvanceUntil([&] { return beat.volume() < 0.61f; }, 1.0);
  EXPECT_FLOAT_EQ(beat.volume(), 0.6f);
  set.BeatVolume(1);
  // 0.6 + 0.25: the new fade goes on from the volume it finds and not from 0.
  EXPECT_FLOAT_EQ(beat.volume(), 0.85f);
  const std::vector<Step> steps = RecordFade(*app, beat, 1.0);
  ASSERT_EQ(steps.size(), 1u) << "the fade-out stopped";
  EXPECT_EQ(steps[0].volume, 1.0f) << "clamped from 1.1";
  EXPECT_NEAR(steps[0].at, 0.5, 0.05);

  // At full volume a fade-in only changes the look; half a fade-in is a fade-out.
  set.GetLightBulb()->ChangeMaterial(false);
  set.BeatVolume(1);
  EXPECT_EQ(beat.volume(), 1.0f);
  EXPECT_EQ(set.GetLightBulb()->skinnedMeshRenderer->materials(), set.GetLightBulb()->SavedMaterial());
  // The argument is no target level: 0.5 leads to silence, not to half volume.
  set.BeatVolume(0.5f);
  app->AdvanceSeconds(0.5);
  EXPECT_EQ(beat.volume(), 0.0f);
}

TEST_F(BoardRulesTest, MusicSettingMutesBeatsAndAdsMuteOnlyWhileMusicIsOn) {
  LevelController* board = LiveBoard("Board1");
  // Two separate tests, as `!muted()` would also hold when just some beats are muted. A board with
  // mixed beats fails both.
  auto muted = [&] {
    return std::all_of(board->setPlugs.begin(), board->setPlugs.end(),
                       [](const engine::Ref<SetPlug>& set) { return set->ItemBeat()->mute(); });
  };
  auto unmuted = [&] {
    return std::none_of(board->setPlugs.begin(), board->setPlugs.end(),
                        [](const engine::Ref<SetPlug>& set) { return set->ItemBeat()->mute(); });
  };
  EXPECT_TRUE(unmuted());
  board->SetSoundAds(true);
  EXPECT_TRUE(muted());
  board->SetSoundAds(false);
  EXPECT_TRUE(unmuted());
  game->BGM(false);
  board->SetSound();
  EXPECT_TRUE(muted());
  // The same call unmuted the beats a few lines above; with the music off, the end of an ad must
  // not bring them back.
  board->SetSoundAds(false);
  EXPECT_TRUE(muted()) << "ads change nothing while the music is off";
  game->BGM(true);
  board->SetSound();
  EXPECT_TRUE(unmuted());
}

}  // namespace
