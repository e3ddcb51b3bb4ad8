// The generated campaign: the same files for the same seed, and every board keeps the rules
// the game relies on. The boards are read back as plain JSON here, not through the
// generator's own reader, so a fault in one cannot hide a fault in the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/solver/PuzzleSolver.h"
#include "tools/levelgen/LevelDesigner.h"
#include "tools/levelgen/LevelFiles.h"

namespace {

using nlohmann::json;

// The position is the colour's number in the solver's puzzle, so the order matters: NONE is 0 and
// marks a parking socket, BLUE is 1.
const std::vector<std::string> kColors = {"NONE", "BLUE", "ORANGE", "GREEN", "PINK", "PURPLE", "RED", "YELLOW", "DARKBLUE"};
// In the order sets receive them. The spelling is that of the template files, so "Trangle" must
// stay as it is.
const std::vector<std::string> kInstruments = {"Fan", "Lamp", "Washing", "Toaster", "Blender", "Maracas", "Tambourine", "Trangle"};
const std::vector<std::string> kStems = {"Drums", "Bass", "Chords", "Lead", "Arp", "Perc", "Pad", "Counter"};

// An unknown name gives -1, which fails the callers' range checks: sockets accept 0 and up, sets 1
// and up.
int ColorValue(const json& name) {
  const auto found = std::find(kColors.begin(), kColors.end(), name.get<std::string>());
  return found == kColors.end() ? -1 : static_cast<int>(found - kColors.begin());
}

// The result refers into the object passed in, so the parsed document must outlive it.
const json& ComponentOf(const json& object, const std::string& type) {
  for (const json& component : object.at("components")) {
    if (component.at("type") == type) return component;
  }
  // A null value: a caller that goes on to ask it for "fields" gets an exception, which gtest
  // reports as a failure that ends the test.
  static const json none;
  ADD_FAILURE() << object.value("name", "?") << " has no " << type;
  return none;
}

const json& ChildNamed(const json& object, const std::string& name) {
  for (const json& child : object.at("children")) {
    if (child.value("name", "") == name) return child;
  }
  // Has empty lists, unlike the null above, so a caller can loop over the missing child's parts
  // without an exception.
  static const json none = json::object({{"children", json::array()}, {"components", json::array()}});
  ADD_FAILURE() << "no child " << name;
  return none;
}

// The start grid, as the game places plugs: n columns by difficulty, 1-based socket p.
std::pair<double, double> Grid(int p, const std::string& difficulty) {
  // Anything but EASY and NORMAL counts as five columns.
  const int n = difficulty == "EASY" ? 3 : difficulty == "NORMAL" ? 4 : 5;
  // Made zero-based for the remainder and back again. Socket 5 on EASY has column 4 % 3 + 1 = 2
  // and row 4 / 3 + 1 = 2, which puts it at (0, -5). The offsets below centre the columns on x =
  // 0.
  const int column = (p - 1) % n + 1;
  const int row = (p - 1) / n + 1;
  if (difficulty == "EASY") return {column - 2.0, -3.0 - row};
  if (difficulty == "NORMAL") return {column - 2.5, -2.5 - row};
  return {column - 3.0, -2.0 - row};
}

// Where a world point lands on the game's portrait screen (-1..1 each way) from its camera
// at (0, 9, -9) pitched down 50 degrees.
std::pair<double, double> OnScreen(double x, double y, double z, const std::string& difficulty) {
  const double pitch = 50.0 * std::numbers::pi / 180.0;
  const double fov = (difficulty == "EASY" ? 60.0 : 80.0) * std::numbers::pi / 180.0;
  const double dy = y - 9, dz = z + 9;
  // Depth is the distance along the view direction and up the distance along the camera's own up
  // axis, both got by turning the offset from the camera by the pitch.
  const double depth = -dy * std::sin(pitch) + dz * std::cos(pitch);
  const double up = dy * std::cos(pitch) + dz * std::sin(pitch);
  const double half = std::tan(fov / 2);
  // The field of view is vertical, so the width is narrowed by 1080 / 1920. A plug on EASY socket
  // 2, at (0, 0.75, -4), has depth 9.53 and up -1.47, and lands at about (0, -0.27).
  return {x / (depth * half * 1080.0 / 1920.0), up / (depth * half)};
}

// What CheckBoard learns of one board, for comparing levels: least is the solver's move count,
// limitMove what the board allows.
struct LevelFacts {
  std::string difficulty;
  int sets = 0;
  int least = 0;
  int limitMove = 0;
};

class GeneratedLevelsTest : public testing::Test {
 protected:
  // The campaign is generated once and shared, since making and solving 40 boards for each test
  // would repeat the work. Tests must only read it.
  static void SetUpTestSuite() {
    levels_ = new GeneratedLevels;
    std::string error;
    ASSERT_TRUE(GenerateLevels(kDefaultLevelSeed, *levels_, error)) << error;
  }
  static void TearDownTestSuite() {
    delete levels_;
    levels_ = nullptr;
  }
  // The reference points into the shared campaign and stays good until the suite is torn down. A
  // missing path fails the test and gives empty text.
  static const std::string& File(const std::string& path) {
    for (const LevelFile& file : levels_->files) {
      if (file.path == path) return file.text;
    }
    static const std::string none;
    ADD_FAILURE() << "no generated file " << path;
    return none;
  }

  // Checks one board against the game's rules; returns what the ramp checks need.
  static LevelFacts CheckBoard(int level, const json& board) {
    LevelFacts facts;
    EXPECT_EQ(board.at("name"), "Level" + std::to_string(level));
    const json& controller = ComponentOf(board, "LevelController").at("fields");
    facts.difficulty = controller.at("difficulty").get<std::string>();
    facts.limitMove = controller.at("limitMove").get<int>();
    const std::string& difficulty = facts.difficulty;

    // Sockets fill the grid positions 1..S in holders order, each where the grid puts it.
    const json& sockets = ChildNamed(board, "Sockets").at("children");
    // Filled while the JSON is checked, so the solver later works on the board as written to the
    // file. Its sockets count from 0, those in the file from 1.
    PuzzleState puzzle;
    std::map<int, int> socketsOfColor;
    for (std::size_t k = 1; k <= sockets.size(); ++k) {
      const json& socket = sockets[k - 1];
      EXPECT_EQ(socket.at("name"), "Socket" + std::to_string(k));
      const json& position = socket.at("transform").at("position");
      const auto [x, z] = Grid(static_cast<int>(k), difficulty);
      EXPECT_NEAR(position[0].get<double>(), x, 1e-9) << "socket " << k;
      EXPECT_NEAR(position[2].get<double>(), z, 1e-9) << "socket " << k;
      const json& holder = ComponentOf(socket, "Holder").at("fields");
      // References are paths from the board's root, so a holder has to name the very socket it
      // sits on.
      EXPECT_EQ(holder.at("socket").at("$ref"), "Sockets/Socket" + std::to_string(k));
      const int color = ColorValue(holder.at("needColor"));
      EXPECT_GE(color, 0);
      // Added even when the colour is wrong, so that socketColor[k - 1] stays the colour of socket
      // k.
      puzzle.socketColor.push_back(color);
      ++socketsOfColor[color];
    }
    // Without a socket of colour NONE there would be no free place, as the coloured sockets match
    // the plugs in number.
    EXPECT_GE(socketsOfColor[0], 1) << "a parking space";

    // Each set: its plugs on their start sockets, one plug per socket, a rope through them.
    std::set<int> starts;
    std::map<int, int> plugsOfColor;
    bool anyConnected = false;
    for (const json& child : board.at("children")) {
      const std::string name = child.value("name", "");
      // A test for the prefix "Set", which passes over the board's other children, such as Sockets
      // and Instruments.
      if (name.rfind("Set", 0) != 0) continue;
      const json& set = ComponentOf(child, "SetPlug").at("fields");
      const int color = ColorValue(set.at("color"));
      EXPECT_GE(color, 1) << name;
      EXPECT_NEAR(set.at("height").get<double>(), 0.5, 0.1) << name;
      const std::vector<int> placement = set.at("placement").get<std::vector<int>>();
      std::vector<const json*> plugs;
      for (const json& part : child.at("children")) {
        // Plugs are kept in child order, because plug j is matched with placement[j] below.
        if (part.at("name") != "Rope") plugs.push_back(&part);
      }
      EXPECT_EQ(plugs.size(), placement.size()) << name;
      EXPECT_GE(placement.size(), 2u) << name;
      bool connected = true;
      // Bounded by both lists, so a mismatch already reported above does not run past the shorter
      // one.
      for (std::size_t j = 0; j < placement.size() && j < plugs.size(); ++j) {
        const int start = placement[j];
        EXPECT_GE(start, 1) << name;
        EXPECT_LE(start, static_cast<int>(sockets.size())) << name;
        // The set of starts spans the whole board, so two plugs clash even when they belong to
        // different sets.
        EXPECT_TRUE(starts.insert(start).second) << "two plugs start on socket " << start;
        // Already reported by the two checks above; going on would index socketColor out of range.
        if (start < 1 || start > static_cast<int>(sockets.size())) continue;
        const json& position = plugs[j]->at("transform").at("position");
        const auto [x, z] = Grid(start, difficulty);
        EXPECT_NEAR(position[0].get<double>(), x, 1e-9) << name << " plug " << j + 1;
        EXPECT_NEAR(position[1].get<double>(), 0.5, 1e-9) << name << " plug " << j + 1;
        EXPECT_NEAR(position[2].get<double>(), z, 1e-9) << name << " plug " << j + 1;
        const json& plug = ComponentOf(*plugs[j], "Plug").at("fields");
        EXPECT_EQ(plug.at("color"), set.at("color"));
        EXPECT_EQ(plug.at("plug").size(), 6u);
        // Stays true only while each plug so far starts on a socket of the set's colour.
        connected = connected && puzzle.socketColor[start - 1] == color;
        // The two lists go together: entry i of each describes the same plug. Start socket 3 is
        // stored as 2.
        puzzle.plugColor.push_back(color);
        puzzle.plugSocket.push_back(start - 1);
        ++plugsOfColor[color];
        // Every plug shows on the screen of its board's camera, with room to spare.
        for (double dx : {-0.25, 0.25}) {
          // Tries four corners, a quarter unit around the plug's centre and a quarter above it,
          // since a centre on the screen could still leave part of the plug cut off.
          for (double dz : {-0.25, 0.25}) {
            const auto [sx, sy] = OnScreen(x + dx, 0.75, z + dz, difficulty);
            EXPECT_LT(std::abs(sx), 0.95) << name << " plug " << j + 1;
            EXPECT_LT(std::abs(sy), 0.95) << name << " plug " << j + 1;
          }
        }
      }
      anyConnected = anyConnected || connected;
      // The rope has one anchor for each plug it joins.
      const json& rope = ComponentOf(ChildNamed(child, "Rope"), "RopeSimulation").at("fields");
      EXPECT_EQ(rope.at("anchors").size(), placement.size()) << name;
      ++facts.sets;
    }
    EXPECT_FALSE(anyConnected) << "a set starts connected";
    // Goes by the colours of plugs, so parking sockets are left out of the comparison.
    for (const auto& [color, count] : plugsOfColor) {
      EXPECT_EQ(socketsOfColor[color], count) << "sockets of " << kColors[color];
    }

    // A song stem and an instrument per set, in set order.
    const json& songs = controller.at("songs");
    EXPECT_GE(static_cast<int>(songs.size()), facts.sets);
    // Six songs in turn: level 6 has Song6, level 7 starts again at Song1 and level 40 has Song4.
    const std::string song = "Audio/Beats/Song" + std::to_string((level - 1) % 6 + 1) + "/";
    for (std::size_t i = 0; i < songs.size() && i < kStems.size(); ++i) EXPECT_EQ(songs[i].at("$asset"), song + kStems[i]);
    const json& instruments = ChildNamed(board, "Instruments");
    const json& lightbulbs = ComponentOf(instruments, "InstrumentParent").at("fields").at("lightbulbs");
    // More lightbulbs than sets are allowed, but not fewer.
    EXPECT_GE(static_cast<int>(lightbulbs.size()), facts.sets);
    for (std::size_t i = 0; i < lightbulbs.size() && i < kInstruments.size(); ++i) {
      EXPECT_EQ(lightbulbs[i].at("$ref"), "Instruments/" + kInstruments[i]);
      // Lightbulb i and child i must be the same instrument, so the two lists share one order.
      EXPECT_EQ(instruments.at("children")[i].at("template"), "Prefabs/Instruments/" + kInstruments[i]);
    }

    EXPECT_FALSE(puzzle.IsSolved());
    const PuzzleSolution solution = SolveLeastMoves(puzzle);
    EXPECT_TRUE(solution.found);
    // The solution is a shortest one, so its length is the fewest moves that solve the board.
    facts.least = static_cast<int>(solution.moves.size());
    // Leaves the player at least one move to spare; the ramp test sets the upper bound.
    EXPECT_GE(facts.limitMove, facts.least + 1);
    return facts;
  }

  static GeneratedLevels* levels_;
};

GeneratedLevels* GeneratedLevelsTest::levels_ = nullptr;

TEST_F(GeneratedLevelsTest, TheSameSeedGivesTheSameFiles) {
  // Generated a second time in the same process, so state left over from the first run would show
  // as a difference too.
  GeneratedLevels again;
  std::string error;
  ASSERT_TRUE(GenerateLevels(kDefaultLevelSeed, again, error)) << error;
  // Fatal, because the loop indexes both lists together.
  ASSERT_EQ(again.files.size(), levels_->files.size());
  for (std::size_t i = 0; i < again.files.size(); ++i) {
    EXPECT_EQ(again.files[i].path, levels_->files[i].path);
    EXPECT_EQ(again.files[i].text, levels_->files[i].text) << again.files[i].path;
  }
  GeneratedLevels other;
  ASSERT_TRUE(GenerateLevels(kDefaultLevelSeed + 1, other, error)) << error;
  int differing = 0;
  for (std::size_t i = 0; i < other.files.size(); ++i) differing += other.files[i].text != levels_->files[i].text;
  // Not all 80 files can be expected to differ: the fields checked in the map files depend on the
  // level alone.
  EXPECT_GT(differing, 20) << "another seed deals other boards";
}

TEST_F(GeneratedLevelsTest, MakesAMapAndABoardForEveryLevel) {
  // Two files for each of the 40 levels. An extra file fails here, a missing one also in the loop.
  EXPECT_EQ(levels_->files.size(), 80u);
  for (int level = 1; level <= 40; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string n = std::to_string(level);
    const std::string& text = File("Data/Map/default/" + n + ".txt");
    const json map = json::parse(text);
    // The level is stored as text, so a number in its place would not compare equal.
    EXPECT_EQ(map.at("l"), n);
    EXPECT_EQ(map.at("ds"), "1;Prefabs/Boards/Level" + n);
    // Fatal, because the first object is taken on the next line.
    ASSERT_EQ(map.at("objs").size(), 1u);
    const json& object = map.at("objs")[0];
    EXPECT_EQ(object.at("k"), 1);
    // Numbers are compared by value, so 1000 and 1000.0 both pass.
    EXPECT_EQ(object.at("s"), json({{"x", 1000}, {"y", 1000}, {"z", 1000}}));
    EXPECT_EQ(object.at("p"), json({{"x", 0}, {"y", 0}, {"z", 0}}));
    EXPECT_EQ(object.at("r"), json({{"x", 0}, {"y", 0}, {"z", 0}}));
    EXPECT_FALSE(File("Prefabs/Boards/Level" + n + ".prefab.json").empty());
  }
}

TEST_F(GeneratedLevelsTest, EveryBoardKeepsTheRulesAndTheRampRises) {
  const std::vector<std::string> order = {"EASY", "NORMAL", "HARD"};
  // Starts with zero moves and the easiest rank, so the first level passes the comparisons with
  // its predecessor.
  LevelFacts previous;
  previous.difficulty = "EASY";
  for (int level = 1; level <= 40; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const json board = json::parse(File("Prefabs/Boards/Level" + std::to_string(level) + ".prefab.json"));
    const LevelFacts facts = CheckBoard(level, board);
    // Levels 1 to 10, 11 to 25 and 26 to 40.
    const std::string expected = level <= 10 ? "EASY" : level <= 25 ? "NORMAL" : "HARD";
    EXPECT_EQ(facts.difficulty, expected);
    // The position in order serves as the rank, since the names themselves would sort
    // alphabetically with HARD before NORMAL.
    const auto rank = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_GE(rank(facts.difficulty), rank(previous.difficulty));
    EXPECT_GE(facts.least, previous.least) << "least moves never fall";
    // Together with the lower bound in CheckBoard this allows one to four spare moves.
    EXPECT_LE(facts.limitMove - facts.least, 4);
    // The fewest and the most sets for each difficulty. The ranges meet at 3 and 5, so the number
    // of sets need not jump where the difficulty changes.
    const std::map<std::string, std::pair<int, int>> setsByDifficulty = {{"EASY", {2, 3}}, {"NORMAL", {3, 5}}, {"HARD", {5, 8}}};
    EXPECT_GE(facts.sets, setsByDifficulty.at(expected).first);
    EXPECT_LE(facts.sets, setsByDifficulty.at(expected).second);
    previous = facts;
  }
  // After the loop previous holds level 40, the hardest one.
  EXPECT_EQ(previous.limitMove - previous.least, 1) << "the last level leaves one spare move";
  EXPECT_EQ(previous.sets, 8) << "the last level uses every instrument";
}

}  // namespace
