// The checker on the fixture game: the content as it is passes, and each way of breaking a
// copy of it is reported under the file that is broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/tools/assetcheck/AssetcheckTestSupport.h"
#include "tools/assetcheck/AssetChecker.h"

namespace {

using assetcheck_test::Child;
using assetcheck_test::EditJson;
using assetcheck_test::Fields;
using assetcheck_test::FixtureCopy;
using assetcheck_test::WriteText;
namespace fs = std::filesystem;

// The fixture game is made without art: its reward labels show the coin without a sheet.
CheckOptions FixtureOptions() {
  // The other options keep their defaults. With labelSprites left on, the two reward labels would
  // be reported in each test here.
  CheckOptions options;
  options.labelSprites = false;
  return options;
}

// One line per problem in the form the command prints, added to failure messages so that an
// unexpected problem can be read straight from the test log.
std::string Report(const ProblemList& problems) {
  std::string lines;
  for (const Problem& problem : problems.all()) lines += ProblemList::Line(problem) + "\n";
  return lines;
}

TEST(FixtureContent, PassesEveryCheck) {
  AssetChecker checker(assetcheck_test::kPlayFixture, FixtureOptions());
  const CheckSummary summary = checker.Run();
  // The counts below matter as well: a checker that found no files at all would also have no
  // problems.
  EXPECT_TRUE(checker.problems().empty()) << Report(checker.problems());
  EXPECT_EQ(summary.maps, 40);
  EXPECT_EQ(summary.boards, 2);
  // Equal to the number of boards, so neither board got through without being solved.
  EXPECT_EQ(summary.solvedBoards, 2);
  EXPECT_EQ(summary.screens, 16);
  EXPECT_EQ(summary.clips, 15);
}

TEST(FixtureContent, WithArtRequiredNamesTheRewardLabelsWithoutACoinSheet) {
  // Default options, unlike the other tests, so label sprites are checked.
  AssetChecker checker(assetcheck_test::kPlayFixture);
  checker.Run();
  EXPECT_EQ(checker.problems().In("Prefabs/UI/Result.prefab.json").size(), 1u) << Report(checker.problems());
  EXPECT_EQ(checker.problems().In("Prefabs/UI/ResultTime.prefab.json").size(), 1u) << Report(checker.problems());
  // The total proves that the two labels are the whole difference between this run and the passing
  // one above.
  EXPECT_EQ(checker.problems().size(), 2u) << Report(checker.problems());
}

// One way to break the fixture. The function receives the root of a private copy and may change
// anything below it; the file is given relative to that root, as the checker reports it.
struct BrokenCopy {
  std::string name;
  std::function<void(const fs::path&)> breakIt;
  std::string file;      // the file the problem must be reported under
  std::string fragment;  // and a piece of its line
};

// Without this gtest would print the struct as bytes, as it cannot print the function inside it.
void PrintTo(const BrokenCopy& copy, std::ostream* out) { *out << copy.name; }

// Relative to a content root, so one constant serves both to reach the file in a copy and as the
// path expected in the report. Both paths must stay above kBrokenCopies: its entries call string()
// on them while it is being initialised, and objects in one source file are initialised in the
// order they are defined.
const fs::path kBoard1 = "Prefabs/Boards/Board1.prefab.json";
const fs::path kBoard2 = "Prefabs/Boards/Board2.prefab.json";

// Each entry puts in one kind of fault and names the file and words that must come back. To cover
// a new check, add an entry; the name also becomes the copy's folder and the test's name, so it
// must be unique and fit for both.
const BrokenCopy kBrokenCopies[] = {
    {"ScreenDeleted", [](const fs::path& root) { fs::remove(root / "Prefabs/UI/Settings.prefab.json"); },
     "Prefabs/UI/Settings.prefab.json", "missing: the UI manager loads this screen"},
    {"MapNotJson", [](const fs::path& root) { WriteText(root / "Data/Map/default/3.txt", "{\"l\": \"3\", \"objs\": ["); },
     "Data/Map/default/3.txt", "not valid JSON"},
    {"MapMissing", [](const fs::path& root) { fs::remove(root / "Data/Map/default/40.txt"); },
     "Data/Map/default/40.txt", "missing: map 40"},
    {"MapNamesMissingTemplate",
     [](const fs::path& root) {
       // The table is written as key;path. Key 1 stays, so the objects using it still find an
       // entry and the fault is the path alone.
       EditJson(root / "Data/Map/default/5.txt", [](nlohmann::json& map) { map["ds"] = "1;Prefabs/Boards/Board9"; });
     },
     "Data/Map/default/5.txt", "ds key 1: no template at 'Prefabs/Boards/Board9'"},
    {"MapKeyNotInTable",
     [](const fs::path& root) {
       // The reverse of the case above: the table is left whole and an object asks for a key that
       // it lacks.
       EditJson(root / "Data/Map/default/6.txt", [](nlohmann::json& map) { map["objs"][0]["k"] = 7; });
     },
     "Data/Map/default/6.txt", "objs[0].k: key 7 is not in the ds table"},
    {"LimitBelowLeastMoves",
     [](const fs::path& root) {
       // One move is still a well-formed limit; it is wrong only against the solver's answer, so
       // this case depends on the board being solved.
       EditJson(root / kBoard1, [](nlohmann::json& board) { Fields(board, "LevelController")["limitMove"] = 1; });
     },
     kBoard1.string(), "LevelController.limitMove: 1 moves allowed, but the fewest that solve the board are"},
    {"PlacementPastTheSockets",
     [](const fs::path& root) {
       EditJson(root / kBoard2, [](nlohmann::json& board) {
         // Placement holds socket numbers, one for each plug of the set, and 99 is far beyond the
         // sockets of this small board.
         Fields(Child(board, "SetGreen"), "SetPlug")["placement"][0] = 99;
       });
     },
     kBoard2.string(), "SetPlug.placement[0]: socket 99 is not on the board"},
    {"TwoPlugsOneStart",
     [](const fs::path& root) {
       // Both numbers are valid sockets by themselves; the fault is that the set's two plugs share
       // one.
       EditJson(root / kBoard1, [](nlohmann::json& board) { Fields(Child(board, "SetBlue"), "SetPlug")["placement"] = {2, 2}; });
     },
     kBoard1.string(), "socket 2 is already the start of"},
    {"StartsSolved",
     [](const fs::path& root) {
       // Both of the board's sets are moved in one edit, blue to 1 and 5 and orange to 2 and 4,
       // because the board counts as solved only with both in place.
       EditJson(root / kBoard1, [](nlohmann::json& board) {
         Fields(Child(board, "SetBlue"), "SetPlug")["placement"] = {1, 5};
         Fields(Child(board, "SetOrange"), "SetPlug")["placement"] = {2, 4};
       });
     },
     kBoard1.string(), "the board starts solved"},
    {"SocketOffTheStartGrid",
     [](const fs::path& root) {
       EditJson(root / kBoard1, [](nlohmann::json& board) {
         // Replaces the whole transform. On the three-column grid socket 4 is the first of the
         // second row, (-1, -5); z is kept at -5, so x alone is off.
         Child(board, "Sockets/Socket4")["transform"] = {{"position", {5, 0.5, -5}}};
       });
     },
     kBoard1.string(), "socket 4 is at (5, -5) but a plug starting in it is put at (-1, -5)"},
    {"IncludedTemplateMissing",
     [](const fs::path& root) {
       EditJson(root / kBoard1, [](nlohmann::json& board) {
         // Changes a reference inside the board, so the problem belongs to the board and not to
         // the absent template.
         Child(board, "Instruments/Fan")["template"] = "Prefabs/Instruments/Nope";
       });
     },
     kBoard1.string(), "template 'Prefabs/Instruments/Nope' is missing"},
    {"FewerBeatsThanSets",
     [](const fs::path& root) {
       // Erases by index: the second of the beats goes and one is left for the blue and the orange
       // set.
       EditJson(root / kBoard1, [](nlohmann::json& board) { Fields(board, "LevelController")["songs"].erase(1); });
     },
     kBoard1.string(), "LevelController.songs: 1 beat for 2 plug sets"},
    {"AssetOfTheWrongKind",
     [](const fs::path& root) {
       EditJson(root / kBoard1, [](nlohmann::json& board) {
         // The path names an asset of another kind, a sprite where a sound belongs, so the
         // complaint is about the kind.
         Fields(board, "LevelController")["songs"][0] = {{"$asset", "Sprites/Result/Coin"}};
       });
     },
     kBoard1.string(), "asset 'Sprites/Result/Coin' is a sprite"},
    {"MaterialIndexPastItsTable",
     [](const fs::path& root) {
       EditJson(root / kBoard1, [](nlohmann::json& board) {
         Fields(Child(board, "Sockets/Socket1"), "MeshRenderer")["materials"][0]["index"] = 99;
       });
     },
     kBoard1.string(), "no index 99"},
    {"RopeTableShort",
     [](const fs::path& root) {
       EditJson(root / "Prefabs/Managers/Resources.prefab.json", [](nlohmann::json& resources) {
         nlohmann::json& ropes = Fields(resources, "ResourceManager")["ropeMaterial"];
         // Drops the last entry, taking the table from 25 to 24, one below what is needed. The
         // other entries keep their indexes.
         ropes.erase(ropes.size() - 1);
       });
     },
     "Prefabs/Managers/Resources.prefab.json", "ResourceManager.ropeMaterial: 24 entries, needs 25"},
    {"WidgetNotSet",
     [](const fs::path& root) {
       // The key stays with a null value, which is how a reference that was not set looks in the
       // file.
       EditJson(root / "Prefabs/UI/Leave.prefab.json", [](nlohmann::json& screen) { Fields(screen, "UILeave")["cancel"] = nullptr; });
     },
     "Prefabs/UI/Leave.prefab.json", "object 'Leave', UILeave.cancel: is not set"},
    {"SoundEffectMissing", [](const fs::path& root) { fs::remove(root / "Audio/SFX/Coin.wav"); }, "Audio/SFX/Coin.wav",
     "missing: the audio manager loads this effect"},
    {"InstrumentMissing", [](const fs::path& root) { fs::remove(root / "Prefabs/Instruments/Trangle.prefab.json"); },
     "Prefabs/Instruments/Trangle.prefab.json", "asked for as Prefabs/Instruments/trangle in editor mode"},
    {"InstrumentOfAnotherType",
     [](const fs::path& root) {
       // TOASTER is a type the checker knows, so what it reports is the mismatch with the
       // template's use and not an unknown word.
       EditJson(root / "Prefabs/Instruments/Lamp.prefab.json",
                [](nlohmann::json& lamp) { Fields(lamp, "LightBulb")["instrumentType"] = "TOASTER"; });
     },
     "Prefabs/Instruments/Lamp.prefab.json", "LightBulb.instrumentType: is TOASTER, but the template is asked for as LAMP"},
    {"ParticleEffectMissing", [](const fs::path& root) { fs::remove(root / "Prefabs/VFX/Unplug.prefab.json"); },
     "Prefabs/VFX/Unplug.prefab.json", "missing: a plug shows this effect"},
    {"SceneUnreadable", [](const fs::path& root) { WriteText(root / "Scenes/Main.scene.json", "{\"objects\": [{}]}"); },
     "Scenes/Main.scene.json", "missing \"name\""},
};

class BrokenContent : public testing::TestWithParam<BrokenCopy> {};

TEST_P(BrokenContent, IsReportedUnderTheBrokenFile) {
  const BrokenCopy& broken = GetParam();
  // A folder for each case, made afresh, so one fault cannot leak into another case and the broken
  // copy can be inspected after a failure.
  const fs::path root = FixtureCopy("broken/" + broken.name);
  // The fault must be in place before the checker runs on the folder.
  broken.breakIt(root);

  AssetChecker checker(root, FixtureOptions());
  checker.Run();
  // Stops here when nothing was reported, as there would be no line to search.
  ASSERT_FALSE(checker.problems().empty());
  bool named = false;
  // One matching line under the right file is enough. A single fault may bring further problems,
  // for example in files that refer to the broken one, and these do not fail the test.
  for (const Problem& problem : checker.problems().In(broken.file)) {
    named = named || ProblemList::Line(problem).find(broken.fragment) != std::string::npos;
  }
  EXPECT_TRUE(named) << "wanted " << broken.file << ": …" << broken.fragment << "…\ngot:\n" << Report(checker.problems());
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, BrokenContent, testing::ValuesIn(kBrokenCopies),
                         [](const testing::TestParamInfo<BrokenCopy>& each) { return each.param.name; });

}  // namespace
