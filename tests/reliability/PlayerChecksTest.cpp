// The checks the kill, power-cut and monkey runs rely on find what they are meant to find.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/TempFolders.h"
#include "tests/reliability/PlayerChecks.h"
#include "tests/reliability/PlayerState.h"
#include "tests/reliability/StoreFile.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

// Each problem becomes one line and an empty list becomes exactly "", so a test can demand that
// nothing was found and still print every problem when it fails.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A player who bought the first pattern skin for 3000 coins and uses it.
PlayerState OnePatternBought() {
  // The constructor already marks column 0 of each kind as owned, and totalSkin leaves that free
  // skin out. The one pattern bought therefore needs three matching entries: its flag in column 1,
  // a count of 1 and the index in use. Dropping one of them makes CheckSaved report a mismatch.
  PlayerState state;
  state.stored = true;
  state.record.money = 500;
  state.record.latestLevel = 7;
  state.skinBought[0][1] = true;
  state.totalSkin[0] = 1;
  state.skinUsed[0] = 1;
  return state;
}

// The step from a fresh player to this one is progress too: a fresh player has 100 coins and no
// bought skins, so wealth 100, while this one has 500 + 3000 = 3500.
TEST(PlayerChecks, AWholePurchaseHolds) {
  EXPECT_EQ(Joined(CheckSaved(OnePatternBought())), "");
  EXPECT_EQ(Joined(CheckProgress(PlayerState(), OnePatternBought())), "");
}

// Each case breaks one thing in its own copy of the valid state and names the message that must
// turn up. Only a part of the joined text is looked for, so further problems caused by the same
// change do no harm.
TEST(PlayerChecks, HalfAPurchaseOrAValueOutOfRangeIsFound) {
  struct Case {
    const char* what;
    void (*spoil)(PlayerState&);
    const char* found;
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case. A
  // new case must keep to that.
  const Case cases[] = {
      {"a skin without its count", [](PlayerState& s) { s.skinBought[2][3] = true; }, "1 board skins are bought but the count says 0"},
      {"a count without its skin", [](PlayerState& s) { s.totalSkin[1] = 1; }, "0 wire skins are bought but the count says 1"},
      {"a skin in use not owned", [](PlayerState& s) { s.skinUsed[2] = 4; }, "the board skin in use, 4, is not owned"},
      {"a wire skin the shop lacks", [](PlayerState& s) { s.skinBought[1][4] = true, s.totalSkin[1] = 1; },
       "wire skin 4 is bought but the shop has no such skin"},
      {"coins below 0", [](PlayerState& s) { s.record.money = -1; }, "the coins are -1"},
      {"level 0", [](PlayerState& s) { s.record.latestLevel = 0; }, "the level reached is 0"},
      {"the free skin lost", [](PlayerState& s) { s.skinBought[0][0] = false; }, "the free pattern skin is not owned"},
  };
  for (const Case& c : cases) {
    PlayerState state = OnePatternBought();
    c.spoil(state);
    EXPECT_NE(Joined(CheckSaved(state)).find(c.found), std::string::npos) << c.what << ":\n" << Joined(CheckSaved(state));
  }
}

// The earlier state has level 7, 500 coins and one pattern worth 3000, so its wealth is 3500.
// Losing a single coin gives 3499 and must be found, even though the coins alone could fall in an
// honest purchase.
TEST(PlayerChecks, ProgressThatGoesBackIsFound) {
  struct Case {
    const char* what;
    void (*spoil)(PlayerState&);
    const char* found;
  };
  const Case cases[] = {
      {"the level", [](PlayerState& s) { s.record.latestLevel = 6; }, "the level reached went back from 7 to 6"},
      // The coins left without the skin arriving: a purchase torn in two.
      {"coins spent on nothing", [](PlayerState& s) { s.skinBought[0][1] = false, s.totalSkin[0] = 0, s.skinUsed[0] = 0; },
       "the coins plus the skins' prices went back from 3500 to 500"},
      {"coins lost", [](PlayerState& s) { s.record.money = 499; }, "went back from 3500 to 3499"},
      {"a best", [](PlayerState& s) { s.record.bestTime = 10; }, "the best time went back"},
  };
  PlayerState before = OnePatternBought();
  // The base state has a best time of 0, which nothing in the cases could go below. With 20 here,
  // the case that sets 10 is a step back.
  before.record.bestTime = 20;
  for (const Case& c : cases) {
    // The copy is taken from the unspoiled state each time, so cases do not add up.
    PlayerState after = before;
    c.spoil(after);
    EXPECT_NE(Joined(CheckProgress(before, after)).find(c.found), std::string::npos)
        << c.what << ":\n" << Joined(CheckProgress(before, after));
  }
}

TEST(PlayerChecks, WealthCountsWhatTheSkinsCost) {
  PlayerState state;
  state.record.money = 10;
  // Only the counts are set and no bought flags, so the prices must come from totalSkin. Two
  // patterns cost 6800, one wire 5000 and three boards 15000, which with the 10 coins makes 26810.
  // The price rises with each skin of a kind already bought.
  state.totalSkin = {2, 1, 3};
  EXPECT_EQ(Wealth(state), 10 + (3000 + 3800) + 5000 + (4000 + 5000 + 6000));
}

class StoreFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the folder name, so tests of this fixture do not share a
    // store file.
    folder_ = testing_support::TempFolders::Fresh(
        "store-file-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  fs::path File() const { return folder_ / "settings.db"; }
  // A store file in the game's layout holding `rows` (key, kind, value as SQL).
  void Write(const std::vector<std::string>& rows) {
    // An ASSERT that fails in here leaves only Write, not the test that called it. The table is
    // created without IF NOT EXISTS, so a second Write on the same file would fail.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // The value column has no declared type, so SQLite keeps each value as it was written: 1 stays
    // an integer and 'one' stays text. The tests for wrongly typed rows depend on this.
    std::string sql = "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;";
    for (const std::string& row : rows) sql += "INSERT INTO settings VALUES (" + row + ");";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  fs::path folder_;
};

TEST_F(StoreFileTest, TheRowsReadAsTheGameReadsThem) {
  // The digits at the end of a skin key are the kind and then the column, so SaveSkinBought21 is
  // board skin 1. The board count of 1 has to go with it for CheckSaved to stay silent.
  Write({R"('_data', 2, '{"sound":true,"vibrate":false,"BGM":true,"tutorial":false,"money":42,"latestLevel":3,)"
         R"("unlockableInstrument":1,"bestTime":1.5,"bestBoard":2.0}')",
         "'SaveSkinBought21', 0, 1", "'SaveTotalSkin2', 0, 1", "'SaveSkinUsed2', 0, 1"});
  const StoreFile store = StoreFile::Read(File());
  ASSERT_TRUE(store.exists);
  EXPECT_EQ(Joined(store.problems), "");
  const PlayerState state = PlayerState::FromStore(store);
  EXPECT_EQ(Joined(CheckSaved(state)), "");
  EXPECT_TRUE(state.stored);
  EXPECT_FALSE(state.record.vibrate);
  EXPECT_EQ(state.record.money, 42);
  EXPECT_EQ(state.record.latestLevel, 3);
  EXPECT_EQ(state.record.bestTime, 1.5);
  EXPECT_TRUE(state.skinBought[2][1]);
  EXPECT_EQ(state.skinUsed[2], 1);
  // The same state as a dump of the game would show it.
  EXPECT_EQ(PlayerState::FromDump(state.ToDumpJson()).ToDumpJson(), state.ToDumpJson());
}

TEST_F(StoreFileTest, ARecordOrSkinKeyTheGameCouldNotReadIsAProblem) {
  // Four rows are bad in four ways: JSON without its closing brace, a flag that is neither 0 nor
  // 1, text where an integer belongs, and a record put aside. All four must be reported together,
  // so one bad row may not stop the reading of the rest.
  Write({"'_data', 2, '{\"money\":12'", "'SaveSkinBought01', 0, 7", "'SaveTotalSkin1', 2, 'one'",
         "'_data.corrupt', 2, 'x'"});
  const PlayerState state = PlayerState::FromStore(StoreFile::Read(File()));
  const std::string problems = Joined(CheckSaved(state));
  EXPECT_NE(problems.find("the record is not a JSON object"), std::string::npos) << problems;
  EXPECT_NE(problems.find("\"SaveSkinBought01\" holds 7"), std::string::npos) << problems;
  EXPECT_NE(problems.find("\"SaveTotalSkin1\" is not stored as an integer"), std::string::npos) << problems;
  EXPECT_NE(problems.find("a record put aside as \"_data.corrupt\""), std::string::npos) << problems;
}

TEST_F(StoreFileTest, ADamagedFileIsAProblemAndAMissingOneIsAFreshPlayer) {
  const StoreFile missing = StoreFile::Read(File());
  EXPECT_FALSE(missing.exists);
  EXPECT_TRUE(missing.problems.empty());

  Write({"'a', 0, 1", "'b', 0, 2"});
  // Break the table's page (the second): the integrity check must say so.
  std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
  // With SQLite's usual page size of 4096 the second page starts at byte 4096. Bytes 3 to 6 of a
  // b-tree page header hold the number of cells and the start of the cell content, so both become
  // 0x7f7f, or 32639, far more than the page can hold.
  file.seekp(4096 + 3);
  file.write("\x7f\x7f\x7f\x7f", 4);
  // Closing writes the buffered bytes out. Without it the read below could still see the whole
  // file.
  file.close();
  const StoreFile damaged = StoreFile::Read(File());
  EXPECT_TRUE(damaged.exists);
  EXPECT_FALSE(damaged.problems.empty());
  EXPECT_TRUE(damaged.rows.empty());
}

TEST_F(StoreFileTest, AFileCutWhileTheStoreSetItUpIsAFreshPlayerButAStrangeOneIsAProblem) {
  // A power cut while the game made the file leaves a database without a table, or pages torn
  // that SQLite's journal takes back to none: nothing was saved yet.
  Write({});
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // Dropping the only table leaves a valid database file with an empty schema, which must read
    // as existing but without rows or problems.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE settings", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  const StoreFile empty = StoreFile::Read(File());
  EXPECT_TRUE(empty.exists);
  EXPECT_EQ(Joined(empty.problems), "");
  EXPECT_TRUE(empty.rows.empty());

  // A database with tables of its own but not the game's is not a store at all.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // The same file is used again, so the sole difference from the empty case above is that a
    // foreign table is now in it.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other (x)", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  const StoreFile strange = StoreFile::Read(File());
  EXPECT_NE(Joined(strange.problems).find("no such table: settings"), std::string::npos) << Joined(strange.problems);
}

}  // namespace
}  // namespace reliability
