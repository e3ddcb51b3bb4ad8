// Setting a board up: its parts gathered in hierarchy order, one physics step per stage,
// locked instruments swapped for the fan, and the plugs placed on their start sockets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/EnumNames.h"
#include "game/board/CheckAvailable.h"
#include "game/board/InstrumentPad.h"
#include "game/board/Pad.h"
#include "game/board/SetupPad.h"
#include "tests/game/BoardTestSupport.h"

namespace {

using board_test::BoardFixture;

class BoardSetupTest : public BoardFixture {};

struct BoardShape {
  std::string name;
  int sets;
  int plugs;
  int sockets;
  // Board1 with 2 sets and 4 plugs takes 7 + 4 + 4 + 5 = 20 steps, Board2 with 3 sets and 6 plugs
  // takes 24. A stage added to the set-up changes these sums.
  int steps;  // 7 + 2 per set + 1 per plug + 5
};

TEST_F(BoardSetupTest, SetUpTakesAStepPerStageAndPlacesEveryPlugOnItsStartSocket) {
  const std::vector<BoardShape> boards = {{"Board1", 2, 4, 6, 7 + 4 + 4 + 5}, {"Board2", 3, 6, 8, 7 + 6 + 6 + 5}};
  for (const BoardShape& shape : boards) {
    SCOPED_TRACE(shape.name);
    LevelController* board = Board(shape.name);
    ASSERT_NE(board, nullptr);
    // SetUpBoard returns the number of steps it took, so a stage that is skipped or runs twice
    // shows up here.
    EXPECT_EQ(SetUpBoard(*board), shape.steps);
    ASSERT_EQ(static_cast<int>(board->setPlugs.size()), shape.sets);
    ASSERT_EQ(static_cast<int>(board->plugs.size()), shape.plugs);
    ASSERT_EQ(static_cast<int>(board->holders.size()), shape.sockets);
    EXPECT_EQ(board->lightbulbs.size(), board->setPlugs.size());
    EXPECT_NE(board->pad.get(), nullptr);
    EXPECT_NE(board->instrumentPad.get(), nullptr);

    // Start sockets are counted from 1, so the list has one extra entry and index 0 stays unused.
    std::vector<bool> taken(board->holders.size() + 1, false);
    // 0 stands for "no group seen yet". That works because each beat is required below to have a
    // group other than 0.
    int loopGroup = 0;
    for (const engine::Ref<SetPlug>& set : board->setPlugs) {
      ASSERT_EQ(set->plugs.size(), set->placement.size());
      for (std::size_t j = 0; j < set->plugs.size(); ++j) {
        const Plug& plug = *set->plugs[j];
        // `placement` runs parallel to `plugs`: entry j is the start socket of plug j. The socket
        // with number `start` is holders[start - 1].
        const int start = set->placement[j];
        taken[start] = true;
        EXPECT_EQ(plug.color, set->color);
        EXPECT_EQ(plug.controller->placementID, start);
        EXPECT_EQ(plug.controller->available.get(), board);
        const engine::Vec3 expected = Controller::GridPosition(start, static_cast<int>(board->difficulty));
        EXPECT_EQ(plug.transform().localPosition(), expected);
        EXPECT_EQ(plug.transform().localScale(), engine::Vec3(0.5f, set->height, 0.5f));
        // The sockets are authored on the same grid, so a plug sits right over its socket.
        const engine::Vec3 socket = board->holders[start - 1]->transform().position();
        EXPECT_FLOAT_EQ(plug.transform().position().x, socket.x);
        EXPECT_FLOAT_EQ(plug.transform().position().z, socket.z);
        // Set-up already judges each plug against its start socket, so a plug that starts on its
        // own colour is matched before the first move.
        EXPECT_EQ(plug.IsMatch(), board->holders[start - 1]->needColor == set->color);
      }
      // Judged only at the first recheck: silent and grey until then.
      EXPECT_FALSE(set->isConnected);
      engine::AudioSource* beat = set->ItemBeat();
      ASSERT_NE(beat, nullptr);
      EXPECT_EQ(beat->volume(), 0.0f);
      EXPECT_TRUE(beat->loop);
      EXPECT_TRUE(beat->isPlaying());
      EXPECT_NE(beat->loopGroup, 0);
      // The first set's group becomes the one that the later sets are compared with.
      if (loopGroup == 0) loopGroup = beat->loopGroup;
      EXPECT_EQ(beat->loopGroup, loopGroup) << "every beat of a board shares one loop grid";
      const LightBulb* bulb = set->GetLightBulb();
      ASSERT_NE(bulb, nullptr);
      for (const engine::MaterialRef& slot : bulb->skinnedMeshRenderer->materials()) EXPECT_EQ(slot, resources->grey);
    }
    for (std::size_t k = 1; k < taken.size(); ++k) {
      // A socket is free exactly when no plug starts on it. Here k counts from 1, like the start
      // sockets, and holders from 0.
      EXPECT_EQ(board->holders[k - 1]->isAvailable, !taken[k]) << "socket " << k;
    }
    EXPECT_EQ(CountPulses(50), 0) << "no set is connected at the end of set-up";
  }
}

TEST_F(BoardSetupTest, BeatsOfDifferentBoardsKeepTheirOwnLoopGrids) {
  // Both boards come from the same name, so the loop grid has to belong to the single board and
  // not to its template.
  LevelController* first = Board("Board1");
  LevelController* second = Board("Board1");
  first->Init();
  second->Init();
  EXPECT_NE(first->setPlugs[0]->ItemBeat()->loopGroup, second->setPlugs[0]->ItemBeat()->loopGroup);
}

TEST_F(BoardSetupTest, InitInOneCallLeavesTheBoardAsTheStagedSetUpDoes) {
  // Set before either board is made, so both see the same skins. The three numbers differ, so a
  // mix-up between the entries would show.
  game->skinUsed = {2, 1, 3};
  LevelController* staged = Board("Board1");
  SetUpBoard(*staged);
  LevelController* direct = Board("Board1");
  direct->Init();
  ASSERT_EQ(staged->plugs.size(), direct->plugs.size());
  // Both boards gather their parts in hierarchy order, so equal indices mean the same part and the
  // lists can be compared one by one.
  for (std::size_t i = 0; i < staged->plugs.size(); ++i) {
    const Plug& a = *staged->plugs[i];
    const Plug& b = *direct->plugs[i];
    EXPECT_EQ(a.transform().localPosition(), b.transform().localPosition());
    EXPECT_EQ(a.transform().localScale(), b.transform().localScale());
    EXPECT_EQ(a.IsMatch(), b.IsMatch());
    EXPECT_EQ(a.controller->placementID, b.controller->placementID);
    for (std::size_t s = 0; s < a.plug.size(); ++s) {
      // Exactly one of a plug's models is active, the one at index 2, which is the first entry of
      // skinUsed.
      EXPECT_EQ(a.plug[s]->gameObject().activeSelf(), s == 2);
      EXPECT_EQ(b.plug[s]->gameObject().activeSelf(), s == 2);
    }
  }
  for (std::size_t i = 0; i < staged->holders.size(); ++i) {
    EXPECT_EQ(staged->holders[i]->isAvailable, direct->holders[i]->isAvailable);
  }
  for (std::size_t i = 0; i < staged->setPlugs.size(); ++i) {
    EXPECT_EQ(staged->setPlugs[i]->rope->rope->materials(), direct->setPlugs[i]->rope->rope->materials());
  }
}

struct UnlockCase {
  // An instrument stays when its enum value is not above this number. With 3, WASHING stays and
  // MARACAS becomes a fan; with 6 both stay.
  int unlocked;
  std::vector<INSTRUMENT> expected;  // Board2 authors FAN, WASHING, MARACAS
};

TEST_F(BoardSetupTest, LockedInstrumentsBecomeFansInPlace) {
  const std::vector<UnlockCase> cases = {
      {1, {INSTRUMENT::FAN, INSTRUMENT::FAN, INSTRUMENT::FAN}},
      {3, {INSTRUMENT::FAN, INSTRUMENT::WASHING, INSTRUMENT::FAN}},
      {6, {INSTRUMENT::FAN, INSTRUMENT::WASHING, INSTRUMENT::MARACAS}},
  };
  for (const UnlockCase& unlock : cases) {
    SCOPED_TRACE(unlock.unlocked);
    // Has to come before SetUpBoard, which is where the locked instruments are swapped.
    game->UnlockableInstrument(unlock.unlocked);
    LevelController* board = Board("Board2");
    std::vector<engine::Vec3> authored;
    // These are Refs and not plain pointers because a Ref tests false once its object is
    // destroyed, which is checked after the set-up.
    std::vector<engine::Ref<LightBulb>> before;
    std::vector<INSTRUMENT> authoredTypes;
    // Positions, types and identities are noted before the set-up, since a replaced instrument can
    // no longer be asked afterwards. Index k means the same slot here as in board->lightbulbs.
    for (LightBulb* bulb : board->gameObject().GetComponentsInChildren<LightBulb>()) {
      authored.push_back(bulb->transform().localPosition());
      before.emplace_back(bulb);
      authoredTypes.push_back(bulb->instrumentType);
    }
    ASSERT_EQ(authored.size(), 3u);
    SetUpBoard(*board);
    ASSERT_EQ(board->lightbulbs.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      const LightBulb* bulb = board->lightbulbs[k].get();
      ASSERT_NE(bulb, nullptr);
      EXPECT_EQ(bulb->instrumentType, unlock.expected[k]) << "instrument " << k;
      EXPECT_EQ(bulb->transform().localPosition(), authored[k]);
      // Kept when unlocked; a replaced one is gone and its fan hangs from the board itself.
      const bool kept = before[k].get() == bulb;
      // Compares identity and not just type: the fan authored in slot 0 must be the same object
      // afterwards, not a new fan put in its place.
      EXPECT_EQ(kept, static_cast<int>(authoredTypes[k]) <= unlock.unlocked);
      if (!kept) {
        EXPECT_FALSE(before[k]) << "the locked instrument is destroyed";
        EXPECT_EQ(bulb->transform().parent(), &board->transform());
      }
      // The set drives the instrument that now stands in the slot.
      EXPECT_EQ(board->setPlugs[k]->GetLightBulb(), bulb);
    }
    EXPECT_EQ(board->gameObject().GetComponentsInChildren<LightBulb>().size(), 3u) << "replaced ones are gone";
  }
}

TEST_F(BoardSetupTest, EditorModeShowsTheListedInstrumentsFromTheirLowerCaseNames) {
  game->isEditor = true;
  game->UnlockableInstrument(1);  // the lock rule does not apply in editor mode
  // Entry k is meant for slot k. Under the lock rule with counter 1, all three slots would have
  // become fans, so the result also shows that the rule is skipped.
  game->instrumentType = {INSTRUMENT::TRANGLE, INSTRUMENT::WASHING, INSTRUMENT::TAMBOURINE};
  LevelController* board = Board("Board2");
  SetUpBoard(*board);
  ASSERT_EQ(board->lightbulbs.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    ASSERT_NE(board->lightbulbs[k].get(), nullptr);
    EXPECT_EQ(board->lightbulbs[k]->instrumentType, game->instrumentType[k]);
  }
  // TRANGLE is spelled alike in the enumerator, the template and the object. Templates are found
  // by name, so the spellings have to change together.
  EXPECT_EQ(board->lightbulbs[0]->gameObject().name(), "Trangle(Clone)");
}

TEST_F(BoardSetupTest, EditorModeWithAShortListKeepsTheUnlistedInstruments) {
  game->isEditor = true;
  // One entry for three slots: slot 0 is replaced, slots 1 and 2 have no entry.
  game->instrumentType = {INSTRUMENT::BLENDER};
  LevelController* board = Board("Board2");
  SetUpBoard(*board);
  ASSERT_EQ(board->lightbulbs.size(), 3u);
  EXPECT_EQ(board->lightbulbs[0]->instrumentType, INSTRUMENT::BLENDER);
  EXPECT_EQ(board->lightbulbs[1]->instrumentType, INSTRUMENT::WASHING);
  EXPECT_EQ(board->lightbulbs[2]->instrumentType, INSTRUMENT::MARACAS);
  // One warning per slot without an entry, carrying the board's object name and the slot's index,
  // counted from 0.
  EXPECT_EQ(CountLog(engine::LogLevel::Warning, "Board2(Clone): no instrumentType 1"), 1);
  EXPECT_EQ(CountLog(engine::LogLevel::Warning, "Board2(Clone): no instrumentType 2"), 1);
}

TEST_F(BoardSetupTest, WithoutAGameManagerABoardSetsUpWithANewManagersDefaults) {
  // This is a static flag, so it also reaches the calls that the board's own code makes to
  // Instance() during Init.
  GameManager::applicationIsQuitting = true;  // Instance() answers none, as at the end of a run
  ASSERT_EQ(GameManager::Instance(), nullptr);
  LevelController* board = Board("Board2");
  board->Init();
  // Unlock counter 1: only the fan stays. Shadows on, skins 0, music on.
  for (const engine::Ref<LightBulb>& bulb : board->lightbulbs) EXPECT_EQ(bulb->instrumentType, INSTRUMENT::FAN);
  for (const engine::Ref<SetPlug>& set : board->setPlugs) {
    // With skin 0 the rope material is picked by the number of the set's colour.
    EXPECT_EQ(set->rope->rope->materials()[0], resources->ropeMaterial[static_cast<int>(set->color)]);
    EXPECT_FALSE(set->ItemBeat()->mute());
  }
  for (const engine::Ref<Plug>& plug : board->plugs) EXPECT_TRUE(plug->plug[0]->gameObject().activeSelf());
  // Without a manager there is no move count to subtract, so the whole limit is left and the board
  // cannot be lost.
  EXPECT_EQ(board->LimitMoveLeft(), board->limitMove);
  EXPECT_FALSE(board->LoseChecker());
  // Not in play: a press changes nothing.
  Plug& plug = *board->plugs[0];
  // A copy and not a reference, or the comparison at the end would hold the position against
  // itself.
  const engine::Vec3 home = plug.transform().position();
  PressDragRelease(plug, board->holders[3]->transform().position());
  // Gives a move that was wrongly started the time to show before the position is read.
  Settle();
  EXPECT_EQ(plug.transform().position(), home);
}

TEST_F(BoardSetupTest, TheAuthoringAidListsOneNeutralColourPerSocketWhenAsked) {
  LevelController* board = Board("Board2");
  SetupPad& aid = *board->gameObject().GetComponentInChildren<SetupPad>();
  // One frame passes with the request flag down, to show that the list is not filled unasked.
  app->AdvanceFrame();
  EXPECT_TRUE(aid.color.empty()) << "nothing until asked";
  // The flag is a request for one run: the next frame fills the list and lowers the flag again.
  aid.update = true;
  app->AdvanceFrame();
  EXPECT_FALSE(aid.update);
  // The board was never set up in this test, so the aid has to find the eight sockets by itself.
  ASSERT_EQ(aid.Holders().size(), 8u);
  EXPECT_EQ(aid.color, std::vector<COLOR>(8, COLOR::NONE));
  // The sockets' own flags were raised when they were enabled.
  for (const CheckAvailable* flag : board->gameObject().GetComponentsInChildren<CheckAvailable>()) {
    EXPECT_TRUE(flag->isAvailable);
  }
}

struct GridCase {
  DIFFICULTY difficulty;
  int socket;
  // Sockets fill a row from left to right, one unit apart and centred on x = 0, and each further
  // row lies one unit lower in z. HARD socket 12 is the second in the third row of five: x = -2 +
  // 1 = -1, z = -3 - 2 = -5.
  engine::Vec3 position;
  // The column count for the last socket of a row, otherwise 0. It mends the remainder: socket 6
  // with three columns gives 6 % 3 = 0, and adding 3 makes it column 3.
  int correction;  // StartPlacement()
};

TEST_F(BoardSetupTest, TheStartGridHasThreeFourOrFiveColumnsByDifficulty) {
  const std::vector<GridCase> cases = {
      {DIFFICULTY::EASY, 1, {-1, 0.5f, -4}, 0},        {DIFFICULTY::EASY, 3, {1, 0.5f, -4}, 3},
      {DIFFICULTY::EASY, 4, {-1, 0.5f, -5}, 0},        {DIFFICULTY::EASY, 6, {1, 0.5f, -5}, 3},
      {DIFFICULTY::NORMAL, 4, {1.5f, 0.5f, -3.5f}, 4}, {DIFFICULTY::NORMAL, 5, {-1.5f, 0.5f, -4.5f}, 0},
      {DIFFICULTY::NORMAL, 8, {1.5f, 0.5f, -4.5f}, 4}, {DIFFICULTY::HARD, 5, {2, 0.5f, -3}, 5},
      {DIFFICULTY::HARD, 6, {-2, 0.5f, -4}, 0},        {DIFFICULTY::HARD, 12, {-1, 0.5f, -5}, 0},
  };
  engine::GameObject* root = app->scene().CreateObject("Grid");
  LevelController* board = root->AddComponent<LevelController>();
  Controller* handler = app->scene().CreateObject("Plug", &root->transform())->AddComponent<Controller>();
  // StartPlacement takes no argument, so it needs this link to reach the board and its difficulty.
  // GridPosition is static and is given both values.
  handler->available = board;
  for (const GridCase& c : cases) {
    board->difficulty = c.difficulty;
    handler->startPlacement = c.socket;
    EXPECT_EQ(Controller::GridPosition(c.socket, static_cast<int>(c.difficulty)), c.position)
        << engine::EnumName(c.difficulty) << " socket " << c.socket;
    EXPECT_EQ(handler->StartPlacement(), c.correction) << engine::EnumName(c.difficulty) << " socket " << c.socket;
  }
}

struct NameCase {
  std::string in;
  std::string camel;
  // The camel form with its first letter raised; the rest is the same, as in "fooBar" and
  // "FooBar".
  std::string pascal;
};

// The rule as a regular expression, the way it was first written: each run of capitals, with
// the capital or the end after it, keeps its first and that last letter.
std::string CamelCaseByRegex(std::string s) {
  // Underscores go before the runs are looked for, so A_B_C is read as the single run ABC and
  // gives "abc". A name made only of underscores is empty after this and gives "null".
  std::erase(s, '_');
  if (s.empty()) return "null";
  // The groups are the first capital, the capitals to be lowered, and the closing capital or the
  // end. For HTTPServerURL the first match is H, TTP, S and the second is U, RL, end, which gives
  // "HttpServerUrl". In ABcD no capital or end follows the B, so there is no match.
  static const std::regex run("([A-Z])([A-Z]+)($|[A-Z])");
  std::string out;
  auto last = s.cbegin();
  for (std::sregex_iterator it(s.cbegin(), s.cend(), run), end; it != end; ++it) {
    const std::smatch& match = *it;
    // Copies the text between two matches unchanged.
    out.append(last, match[0].first);
    out += match[1].str();
    for (char c : match[2].str()) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out += match[3].str();
    last = match[0].second;
  }
  // The rest after the last match. Without a match, `last` is still at the start and the whole
  // name is copied.
  out.append(last, s.cend());
  // `out` cannot be empty here: the name was not, and each match puts back as many characters as
  // it took. The cast matters for bytes above 0x7f, which may be negative as char and are then no
  // valid input for tolower.
  out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

TEST(BoardNameFormsTest, CamelCaseMatchesTheRegexRuleOnEveryShortName) {
  // Every name of up to six letters from capitals, small letters and underscores.
  const std::string letters = "ABa_";
  std::vector<std::string> names = {""};
  for (std::size_t length = 0, from = 0; length < 6; ++length) {
    // `to` is fixed before the list grows. Each pass extends just the names of the previous
    // length, from `from` to `to`, so no name comes up twice: 1 + 4 + 16 + ... + 4096 = 5461
    // names.
    const std::size_t to = names.size();
    for (std::size_t i = from; i < to; ++i) {
      for (char c : letters) names.push_back(names[i] + c);
    }
    from = to;
  }
  for (const std::string& name : names) EXPECT_EQ(LevelController::CamelCase(name), CamelCaseByRegex(name)) << name;
}

TEST(BoardNameFormsTest, CamelAndPascalCaseFollowTheCapitalRunRule) {
  // A run keeps its first and last capital when a small letter follows, and only its first at the
  // end of the name. ABCDEFgh becomes "AbcdeFgh", and the camel form then lowers the first letter.
  const std::vector<NameCase> cases = {
      {"WASHING", "washing", "Washing"},
      {"FAN", "fan", "Fan"},
      {"TRANGLE", "trangle", "Trangle"},
      {"FooBAR", "fooBar", "FooBar"},
      {"ABCDef", "abcDef", "AbcDef"},
      {"A_B_C", "abc", "Abc"},
      {"", "null", "Null"},
      {"___", "null", "Null"},
      {"A", "a", "A"},
      {"AB", "ab", "Ab"},
      {"fooBar", "fooBar", "FooBar"},
      {"ABCDEFgh", "abcdeFgh", "AbcdeFgh"},
      {"HTTPServerURL", "httpServerUrl", "HttpServerUrl"},
      {"ABcD", "aBcD", "ABcD"},          // two capitals before a small letter are no run
      {"ABCdEFG", "abCdEfg", "AbCdEfg"},  // a run's last capital stays when a small letter follows
      {"Wash\xc3\x89T", "wash\xc3\x89T", "Wash\xc3\x89T"},  // only A to Z are capitals
  };
  for (const NameCase& name : cases) {
    EXPECT_EQ(LevelController::CamelCase(name.in), name.camel) << name.in;
    EXPECT_EQ(LevelController::PascalCase(name.in), name.pascal) << name.in;
  }
  // Every instrument's template is found by its camel-case name.
  for (const auto& entry : engine::EnumEntries<INSTRUMENT>()) {
    // Just small letters may come out, so an enumerator with a digit in its name would fail here.
    const std::string camel = LevelController::CamelCase(std::string(entry.name));
    for (char c : camel) EXPECT_TRUE(c >= 'a' && c <= 'z') << camel;
  }
}

}  // namespace
