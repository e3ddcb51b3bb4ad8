/*
 * Tests the SQLite-backed settings store against real files, with a fresh temporary folder for
 * each test. The usual pattern is to write through one store, let it go out of scope, which also
 * saves pending writes, and read through a second store, so the result comes from the file and not
 * from memory. Other tests edit the file directly, through SQLite or byte by byte, to see how the
 * store treats files it cannot use. The last test kills a writing child process again and again
 * and checks that a flush is kept as a whole or not at all.
 */
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so comparing with non-empty content also proves that
// the file exists.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the old content entirely. The stream closes on return, so the bytes are in place before
// a store opens the file.
void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file behind the store's back, the way a different program would.
void RawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(rc, SQLITE_OK) << (message != nullptr ? message : "") << " in: " << sql;
  // The message comes from SQLite's allocator and has to go back to it. After a success it is
  // null, which sqlite3_free accepts.
  sqlite3_free(message);
  sqlite3_close(db);
}

// Counts errors since the last ClearHistory, so tests clear the log just before the step they want
// to measure.
std::size_t ErrorsLogged() {
  const auto& history = Log::History();
  return static_cast<std::size_t>(std::count_if(
      history.begin(), history.end(),
      [](const LogMessage& message) { return message.level == LogLevel::Error; }));
}

std::string Quoted(const fs::path& path) {
  std::string text = "\"";
  text += path.string();
  text += '"';
  return text;
}

// File names in `folder` that start with `prefix`, sorted.
std::vector<std::string> NamesStartingWith(const fs::path& folder, std::string_view prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(std::move(name));
  }
  // Directory iteration has no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

// Floats are compared by their bits because == is wrong for two cases here: a NaN never equals
// itself, and -0.0 equals 0.0.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// get_if gives null for a type the value does not hold, so only the setter of the stored type
// runs.
void Set(SettingsStore& store, const std::string& key, const SettingsValue& value) {
  if (const int* number = std::get_if<int>(&value)) store.SetInt(key, *number);
  if (const float* real = std::get_if<float>(&value)) store.SetFloat(key, *real);
  if (const std::string* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
}

// Expects `key` to hold exactly `value`: same type, same bits.
void ExpectHolds(const SettingsStore& store, const std::string& key, const SettingsValue& value) {
  // Each getter below gets a default that differs from the expected value, so a missing key cannot
  // pass by returning its default.
  EXPECT_TRUE(store.HasKey(key));
  if (const int* number = std::get_if<int>(&value)) {
    // Flipping every bit gives a different number for any int; for 5 the default is -6.
    EXPECT_EQ(store.GetInt(key, ~*number), *number);
  }
  if (const float* real = std::get_if<float>(&value)) {
    const float fallback = std::bit_cast<float>(~Bits(*real));
    EXPECT_EQ(Bits(store.GetFloat(key, fallback)), Bits(*real));
  }
  if (const std::string* text = std::get_if<std::string>(&value)) {
    EXPECT_EQ(store.GetString(key, *text + "?"), *text);
  }
}

// Gives each test an empty folder and a path at which no file exists yet.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearHistory();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterised tests contain a slash, as in
    // "IsMovedAsideAndAFreshStoreIsUsed/Garbage", which would otherwise turn into a nested folder.
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test runs at the same time apart, and the test name keeps tests within
    // a run apart.
    folder_ = fs::temp_directory_path() /
              ("sj-settings-" + std::to_string(::getpid()) + "-" + name);
    // Process ids are reused, so an earlier run that was cut short may have left this folder
    // behind.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "settings.db";
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup cannot fail the test.
    fs::remove_all(folder_, ec);
  }

  fs::path folder_;
  fs::path file_;
};

TEST_F(SettingsStoreTest, ValuesOfEachTypeSurviveReopen) {
  // Holds values that a careless round trip would change: integer limits, a NaN with its own bits,
  // text and keys with an embedded NUL, an empty key, and text that would break an SQL statement
  // if pasted into it. The strings with a NUL are given a length because the constructor would
  // otherwise stop there.
  const std::vector<std::pair<std::string, SettingsValue>> cases = {
      {"int.zero", 0},
      {"int.negative", -42},
      {"int.min", INT_MIN},
      {"int.max", INT_MAX},
      {"float.tenth", 0.1f},
      {"float.negative_zero", -0.0f},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.smallest_denormal", std::numeric_limits<float>::denorm_min()},
      {"float.minus_infinity", -std::numeric_limits<float>::infinity()},
      {"float.nan_with_payload", std::bit_cast<float>(std::uint32_t{0x7fc12345})},
      {"text.empty", std::string()},
      {"text.utf8", std::string("Grüße ♪ 音楽")},
      {"text.embedded_nul", std::string("a\0b", 3)},
      {"text.long", std::string(100000, 'x')},
      {"text'); DROP TABLE settings; --", std::string("'); DROP TABLE settings; --")},
      {"", std::string("the empty key")},
      {std::string("key\0nul", 7), 7},
  };
  {
    SettingsStore store(file_);
    for (const auto& [key, value] : cases) Set(store, key, value);
    // This first pass reads back through the store that did the writing; the pass after reopening
    // checks the same values from the file.
    for (const auto& [key, value] : cases) {
      SCOPED_TRACE("before reopen: " + key);
      ExpectHolds(store, key, value);
    }
    EXPECT_TRUE(store.Flush());
  }
  SettingsStore reopened(file_);
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE("after reopen: " + key);
    ExpectHolds(reopened, key, value);
  }
  EXPECT_EQ(ErrorsLogged(), 0u);
}

// A getter does not convert between types: an int of 5 read as a float or as text gives the
// caller's default, just like an absent key.
TEST_F(SettingsStoreTest, GettersReturnTheDefaultForAbsentKeysAndOtherTypes) {
  {
    SettingsStore store(file_);
    store.SetInt("int", 5);
    store.SetFloat("float", 2.5f);
    store.SetString("text", "five");
  }
  struct Row {
    const char* key;
    bool isInt, isFloat, isText;
  };
  const Row rows[] = {
      {"int", true, false, false},
      {"float", false, true, false},
      {"text", false, false, true},
      {"absent", false, false, false},
  };
  SettingsStore store(file_);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    // HasKey ignores the type, so it is true for a key whose value two of the three getters
    // refuse.
    EXPECT_EQ(store.HasKey(row.key), row.isInt || row.isFloat || row.isText);
    EXPECT_EQ(store.GetInt(row.key, -7), row.isInt ? 5 : -7);
    EXPECT_EQ(store.GetFloat(row.key, -7.5f), row.isFloat ? 2.5f : -7.5f);
    EXPECT_EQ(store.GetString(row.key, "default"), row.isText ? "five" : "default");
  }
  // When the caller gives no default, the getters fall back to zero or empty text.
  EXPECT_EQ(store.GetInt("absent"), 0);
  EXPECT_EQ(store.GetFloat("absent"), 0.0f);
  EXPECT_EQ(store.GetString("absent"), "");
}

TEST_F(SettingsStoreTest, SettingAnotherTypeReplacesTypeAndValue) {
  {
    SettingsStore store(file_);
    store.SetInt("volume", 7);
    // Puts the int in the file first, so the later string has to replace an existing row and not
    // merely a pending write.
    ASSERT_TRUE(store.Flush());
    store.SetString("volume", "loud");
    EXPECT_EQ(store.GetInt("volume", -1), -1);
  }
  SettingsStore store(file_);
  EXPECT_EQ(store.GetInt("volume", -1), -1);
  EXPECT_EQ(store.GetString("volume"), "loud");
}

TEST_F(SettingsStoreTest, DeletesSurviveReopen) {
  {
    SettingsStore store(file_);
    for (const char* key : {"a", "b", "c"}) store.SetInt(key, 1);
    ASSERT_TRUE(store.Flush());
    // This delete is not flushed by hand; the store saves it when the block ends.
    store.DeleteKey("b");
    EXPECT_FALSE(store.HasKey("b"));
  }
  {
    SettingsStore store(file_);
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.HasKey("c"));
    // DeleteAll has to drop this pending write as well as the rows already in the file.
    store.SetInt("unflushed", 1);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("unflushed"));
    // Written after DeleteAll in the same flush: must survive it.
    store.SetInt("a", 2);
    store.SetString("d", "new");
  }
  SettingsStore store(file_);
  EXPECT_EQ(store.GetInt("a"), 2);
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_FALSE(store.HasKey("unflushed"));
  EXPECT_EQ(store.GetString("d"), "new");
}

// Opens a second store on the same file to see what has really been written. The pending delete
// has to stay invisible there just like the pending set.
TEST_F(SettingsStoreTest, WritesReachTheFileOnlyOnFlush) {
  SettingsStore writer(file_);
  writer.SetInt("kept", 1);
  ASSERT_TRUE(writer.Flush());
  writer.SetInt("pending", 2);
  writer.DeleteKey("kept");
  EXPECT_TRUE(writer.HasPendingWrites());
  EXPECT_EQ(writer.GetInt("pending"), 2);  // reads see writes at once
  {
    const SettingsStore reader(file_);
    EXPECT_EQ(reader.GetInt("kept"), 1);
    EXPECT_FALSE(reader.HasKey("pending"));
  }
  EXPECT_TRUE(writer.Flush());
  EXPECT_FALSE(writer.HasPendingWrites());
  // A new reader is opened so that it loads the file as it is after the flush.
  const SettingsStore reader(file_);
  EXPECT_FALSE(reader.HasKey("kept"));
  EXPECT_EQ(reader.GetInt("pending"), 2);
  EXPECT_EQ(ErrorsLogged(), 0u);
}

// Setting a value it already has, or deleting a key that does not exist, leaves nothing to write.
TEST_F(SettingsStoreTest, OnlyRealChangesArePending) {
  SettingsStore store(file_);
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_TRUE(store.Flush());  // nothing pending is a success
  store.SetInt("level", 3);
  store.SetFloat("gain", 0.0f);
  ASSERT_TRUE(store.Flush());

  store.SetInt("level", 3);
  store.SetFloat("gain", 0.0f);
  store.DeleteKey("never-set");
  EXPECT_FALSE(store.HasPendingWrites());

  store.SetFloat("gain", -0.0f);  // equal as a number, but not the same bits
  EXPECT_TRUE(store.HasPendingWrites());
  ASSERT_TRUE(store.Flush());
  // The default of 1.0 would show up if the key were missing, and the bits tell -0.0 from 0.0.
  EXPECT_EQ(Bits(SettingsStore(file_).GetFloat("gain", 1.0f)), Bits(-0.0f));
}

TEST_F(SettingsStoreTest, FailedFlushRollsBackAndKeepsWritesPending) {
  SettingsStore store(file_);
  store.SetInt("first", 1);
  ASSERT_TRUE(store.Flush());
  // Another program makes one of the inserts fail, after "first" (sorted earlier) was written
  // inside the same transaction.
  RawExec(file_,
          "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'poison' "
          "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
  // "first" is 1 in the file and now 2 in memory, so the checks below can tell a rolled-back write
  // from a kept one.
  store.SetInt("first", 2);
  store.SetInt("poison", 3);

  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "refused by the test"));
  EXPECT_TRUE(store.HasPendingWrites());
  // The failed flush undoes the file but not the memory: the store still answers 2 while a new
  // reader sees 1.
  EXPECT_EQ(store.GetInt("first"), 2);
  {
    const SettingsStore reader(file_);
    EXPECT_EQ(reader.GetInt("first"), 1);
    EXPECT_FALSE(reader.HasKey("poison"));
  }

  RawExec(file_, "DROP TRIGGER refuse");
  // With the trigger gone, the same pending writes go through without being set again.
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasPendingWrites());
  const SettingsStore reader(file_);
  EXPECT_EQ(reader.GetInt("first"), 2);
  EXPECT_EQ(reader.GetInt("poison"), 3);
}

TEST_F(SettingsStoreTest, CreatesMissingParentFolders) {
  // Two levels of folders are missing, and one name contains a space.
  const fs::path nested = folder_ / "profiles" / "player one" / "settings.db";
  {
    SettingsStore store(nested);
    EXPECT_EQ(store.File(), nested);
    store.SetString("name", "Ada");
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_TRUE(fs::is_regular_file(nested));
  EXPECT_EQ(SettingsStore(nested).GetString("name"), "Ada");
  EXPECT_EQ(ErrorsLogged(), 0u);
}

TEST_F(SettingsStoreTest, KeepsWorkingInMemoryWhenNoFileCanBeMade) {
  // A plain file stands where the parent folder should be.
  const fs::path blocker = folder_ / "blocker";
  WriteBytes(blocker, "in the way");
  SettingsStore store(blocker / "settings.db");
  // Opening reports the problem but does not throw, and the store goes on from memory.
  EXPECT_GT(ErrorsLogged(), 0u);
  store.SetInt("score", 10);
  EXPECT_EQ(store.GetInt("score"), 10);
  // Forgets the errors from opening, so the check below has to find one logged by Flush itself.
  Log::ClearHistory();
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, Quoted(blocker / "settings.db")));
  // The writes stay pending after the failure, and the file in the way keeps its content.
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_EQ(ReadBytes(blocker), "in the way");
}

// --- Files the store cannot read --------------------------------------------------------

struct UnreadableCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // Has to leave a non-empty file at the given path; the test uses its bytes as the original.
  void (*make)(const fs::path& file);
};

void MakeGarbage(const fs::path& file) {
  std::string bytes;
  while (bytes.size() < 5000) bytes += "this is not a settings file\n";
  WriteBytes(file, bytes);
}

// A healthy store file with enough rows to span many pages.
void MakeFullStore(const fs::path& file) {
  // 300 values of 900 bytes are 270,000 bytes, which needs at least 66 pages of 4096. The store
  // saves them when it goes out of scope on return.
  SettingsStore store(file);
  for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(900, 'v'));
}

void MakeTruncatedFile(const fs::path& file) {
  MakeFullStore(file);
  // Keeps the first three pages, 12,288 bytes. The header still describes the longer file.
  fs::resize_file(file, 3 * 4096);
}

// A sound SQLite database that belongs to something else, so being readable by SQLite is not
// enough to be accepted.
void MakeOtherTable(const fs::path& file) {
  RawExec(file, "CREATE TABLE scores (player TEXT, points INTEGER);"
                "INSERT INTO scores VALUES ('ada', 10);");
}

// The table name and version number look right but the columns do not, so the store has to check
// the layout itself.
void MakeSettingsTableOfOtherLayout(const fs::path& file) {
  RawExec(file, "CREATE TABLE settings (name TEXT PRIMARY KEY, data BLOB);"
                "INSERT INTO settings VALUES ('volume', x'01');"
                "PRAGMA user_version = 1;");
}

// The columns are the same as in MakeValueOfUnknownKind; just the version number is one the store
// does not know.
void MakeUnknownLayoutVersion(const fs::path& file) {
  RawExec(file, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                " value NOT NULL) WITHOUT ROWID;"
                "PRAGMA user_version = 99;");
}

// Layout and version are accepted here, and the one thing wrong is a row whose kind has no
// matching type. It shows that rows are checked too.
void MakeValueOfUnknownKind(const fs::path& file) {
  RawExec(file, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                " value NOT NULL) WITHOUT ROWID;"
                "INSERT INTO settings VALUES ('volume', 9, 1);"
                "PRAGMA user_version = 1;");
}

void MakeDamagedPages(const fs::path& file) {
  MakeFullStore(file);
  std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // Overwrites the second and third page, bytes 4096 to 12,287. The first page with the file
  // header stays intact, so the damage shows up only when the content is read.
  std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\x5a');
  WriteBytes(file, bytes);
}

// A page whose keys are out of order: every page checks out on its own and every row reads,
// but a later write to a misplaced key goes to a second row that lookups never find.
void MakeKeysOutOfOrder(const fs::path& file) {
  {
    SettingsStore store(file);
    for (const char* key : {"SaveSkinBought00", "SaveSkinBought01", "SaveSkinBought02", "_data"}) store.SetInt(key, 1);
  }
  std::string bytes = ReadBytes(file);
  const std::size_t at = bytes.find("SaveSkinBought02");
  ASSERT_NE(at, std::string::npos);
  // Both names are 16 characters long, so nothing in the page shifts. The keys now read 00, 01,
  // 00, which breaks the sort order and repeats a key.
  bytes.replace(at, 16, "SaveSkinBought00");
  WriteBytes(file, bytes);
}

class SettingsStoreUnreadableTest : public SettingsStoreTest,
                                    public ::testing::WithParamInterface<UnreadableCase> {};

// Runs once for each kind of unusable file. The file must be moved aside byte for byte, and the
// store must work from an empty one in its place.
TEST_P(SettingsStoreUnreadableTest, IsMovedAsideAndAFreshStoreIsUsed) {
  GetParam().make(file_);
  const std::string original = ReadBytes(file_);
  // An empty original would make the later comparison worthless, because ReadBytes also gives an
  // empty string for a missing aside file.
  ASSERT_FALSE(original.empty());
  // Some of the makers use a store themselves, so the log is cleared to count only what the next
  // opening reports.
  Log::ClearHistory();
  const fs::path aside = folder_ / "settings.db.corrupt-1";
  {
    SettingsStore store(file_);
    EXPECT_EQ(ErrorsLogged(), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, Quoted(file_)));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, Quoted(aside)));
    EXPECT_EQ(ReadBytes(aside), original);
    EXPECT_FALSE(fs::exists(folder_ / "settings.db.corrupt-2"));

    // Several of the prepared files contain a "volume" entry, and none of it may leak into the
    // fresh store.
    EXPECT_FALSE(store.HasKey("volume"));
    store.SetInt("volume", 4);
    EXPECT_TRUE(store.Flush());
  }
  Log::ClearHistory();
  // The second opening finds a healthy file: no new error, and the aside file is left alone.
  EXPECT_EQ(SettingsStore(file_).GetInt("volume"), 4);
  EXPECT_EQ(ErrorsLogged(), 0u);
  EXPECT_EQ(ReadBytes(aside), original);
}

INSTANTIATE_TEST_SUITE_P(SettingsStore, SettingsStoreUnreadableTest,
                         ::testing::Values(UnreadableCase{"Garbage", MakeGarbage},
                                           UnreadableCase{"Truncated", MakeTruncatedFile},
                                           UnreadableCase{"OtherTable", MakeOtherTable},
                                           UnreadableCase{"SettingsTableOfOtherLayout",
                                                          MakeSettingsTableOfOtherLayout},
                                           UnreadableCase{"UnknownLayoutVersion",
                                                          MakeUnknownLayoutVersion},
                                           UnreadableCase{"ValueOfUnknownKind",
                                                          MakeValueOfUnknownKind},
                                           UnreadableCase{"DamagedPages", MakeDamagedPages},
                                           UnreadableCase{"KeysOutOfOrder", MakeKeysOutOfOrder}),
                         [](const auto& test) { return std::string(test.param.name); });

// Found by fuzzing: a file whose header asks for a newer writer than SQLite is reads as it
// should but takes no write, so every flush of the session would fail. Its settings are carried
// over to a fresh file; the file itself is kept aside as it was.
TEST_F(SettingsStoreTest, AFileThatReadsButTakesNoWriteIsMovedAsideWithItsSettingsCarriedOver) {
  {
    SettingsStore store(file_);
    store.SetInt("volume", 7);
    store.SetString("_data", "{\"money\":5}");
  }
  std::string bytes = ReadBytes(file_);
  // An SQLite header takes 100 bytes, so the byte changed next is certain to lie inside the file.
  ASSERT_GT(bytes.size(), 100u);
  bytes[18] = '\xf7';  // the file format's write version: SQLite writes only up to 2
  WriteBytes(file_, bytes);
  Log::ClearHistory();
  const fs::path aside = folder_ / "settings.db.corrupt-1";
  {
    SettingsStore store(file_);
    EXPECT_EQ(ErrorsLogged(), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, Quoted(aside)));
    EXPECT_EQ(ReadBytes(aside), bytes);
    // Unlike the files above, this one can be read, so its values must not be lost when it is
    // moved aside.
    EXPECT_EQ(store.GetInt("volume"), 7);
    EXPECT_EQ(store.GetString("_data"), "{\"money\":5}");
    store.SetInt("volume", 8);
    // The flush succeeds because it goes to the fresh file, not to the one that refuses writes.
    EXPECT_TRUE(store.Flush());
  }
  Log::ClearHistory();
  SettingsStore reopened(file_);
  EXPECT_EQ(ErrorsLogged(), 0u);
  EXPECT_EQ(reopened.GetInt("volume"), 8);
  EXPECT_EQ(reopened.GetString("_data"), "{\"money\":5}");
}

// An aside number counts as free only if neither the file nor a companion of that number exists.
// Here 1 is taken, 2 is used, 3 is passed over because of its -wal file, and 4 is used.
TEST_F(SettingsStoreTest, EveryCorruptionGetsItsOwnAsideName) {
  // Names already taken, by an old aside file and by a stray companion of one.
  WriteBytes(folder_ / "settings.db.corrupt-1", "older aside");
  WriteBytes(folder_ / "settings.db.corrupt-3-wal", "older companion");

  WriteBytes(file_, "first garbage");
  { SettingsStore store(file_); }
  WriteBytes(file_, "second garbage");
  { SettingsStore store(file_); }

  EXPECT_EQ(ReadBytes(folder_ / "settings.db.corrupt-1"), "older aside");
  EXPECT_EQ(ReadBytes(folder_ / "settings.db.corrupt-2"), "first garbage");
  EXPECT_EQ(ReadBytes(folder_ / "settings.db.corrupt-3-wal"), "older companion");
  EXPECT_FALSE(fs::exists(folder_ / "settings.db.corrupt-3"));
  EXPECT_EQ(ReadBytes(folder_ / "settings.db.corrupt-4"), "second garbage");
  EXPECT_TRUE(Log::Contains(LogLevel::Error, Quoted(folder_ / "settings.db.corrupt-2")));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, Quoted(folder_ / "settings.db.corrupt-4")));
}

// SQLite finds a write-ahead log by adding "-wal" to the database name. Left behind, the old log
// would sit beside the fresh database, so it has to move along under the matching name.
TEST_F(SettingsStoreTest, CompanionFilesMoveWithTheUnreadableFile) {
  WriteBytes(file_, "garbage database");
  WriteBytes(folder_ / "settings.db-wal", "its write-ahead log");
  {
    SettingsStore store(file_);
    store.SetInt("fresh", 1);
  }
  EXPECT_EQ(ReadBytes(folder_ / "settings.db.corrupt-1"), "garbage database");
  EXPECT_EQ(ReadBytes(folder_ / "settings.db.corrupt-1-wal"), "its write-ahead log");
  EXPECT_FALSE(fs::exists(folder_ / "settings.db-wal"));  // the fresh file checkpointed its own
  EXPECT_EQ(SettingsStore(file_).GetInt("fresh"), 1);
}

// --- Kill safety ---------------------------------------------------------------------------

constexpr int kCountedKeys = 20;

std::string CounterKey(int index) { return "counter." + std::to_string(index); }

// The child's whole life: count up forever, writing every key with the same number and
// flushing each step. It never returns and never runs the test framework's code; any failure
// ends it with a code the parent reports.
[[noreturn]] void CountForever(const fs::path& file) {
  try {
    // The forked child starts with a copy of the parent's log, which would otherwise trip the
    // check two lines below.
    Log::ClearHistory();
    SettingsStore store(file);
    // Any message while opening counts as a failure. _exit skips destructors and exit handlers, so
    // the child does not run cleanup that belongs to the parent's test.
    if (!Log::History().empty()) ::_exit(3);
    // Continues from the last saved number: an empty file gives -1 + 1 = 0, and a file holding 57
    // gives 58.
    for (int value = store.GetInt(CounterKey(0), -1) + 1;; ++value) {
      for (int i = 0; i < kCountedKeys; ++i) store.SetInt(CounterKey(i), value);
      if (!store.Flush()) ::_exit(4);
    }
  } catch (...) {
    ::_exit(5);
  }
}

TEST_F(SettingsStoreTest, KillDuringFlushLeavesAllOldOrAllNewValues) {
  const unsigned seed = std::random_device{}();
  // Adds the seed to any failure message, so the same pauses can be used again.
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // Varying the pause makes the kill land at different points: while opening, between flushes or
  // within one.
  std::uniform_int_distribution<int> pauseMs(3, 50);

  int lastSeen = -1;  // nothing committed yet
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) CountForever(file_);

    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(rng)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Waits until the child is really gone, so it no longer holds the file when the parent opens
    // it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The kill call also succeeds on a child that has ended but has not been waited for, so the
    // status has to show how it died. Exit codes 3, 4 and 5 name the step that failed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself with exit code "
        << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    const SettingsStore store(file_);
    // -1 means that no flush has been completed so far, and in that case none of the keys may
    // exist.
    const int value = store.GetInt(CounterKey(0), -1);
    for (int i = 0; i < kCountedKeys; ++i) {
      EXPECT_EQ(store.HasKey(CounterKey(i)), value != -1) << CounterKey(i);
      EXPECT_EQ(store.GetInt(CounterKey(i), -1), value) << CounterKey(i);
    }
    // A later round may find the same number if its child was killed early, but never a smaller
    // one.
    EXPECT_GE(value, lastSeen) << "a committed flush was lost";
    lastSeen = value;
    EXPECT_EQ(ErrorsLogged(), 0u);
    // A kill must leave a file the store can recover from, not one it moves aside as corrupt.
    EXPECT_TRUE(NamesStartingWith(folder_, "settings.db.corrupt-").empty());
  }
  // If no child ever finished a flush, each round would see -1 and pass without testing anything.
  EXPECT_GT(lastSeen, 0) << "the children never got a flush done";
}

}  // namespace
}  // namespace engine
