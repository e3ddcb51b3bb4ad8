// The power-cut VFS leaves on the disk what a real cut would: everything for a crash, only what
// was synced for a drop, and a state the database recovers from for a scatter.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/TempFolders.h"
#include "tests/reliability/CutVfs.h"
#include "tests/reliability/StoreFile.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

class CutVfsTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    folder_ = testing_support::TempFolders::Fresh(
        "cut-vfs-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  fs::path File() const { return folder_ / "settings.db"; }

  // What a child told before the cut: the last value whose flush returned (0: none yet), and
  // how many store operations the whole run made.
  struct Told {
    int returned = 0;
    std::uint64_t operations = 0;
  };

  // In a child process on the VFS: saves a = 1, 2 and 3 with a flush each, closes the store
  // (folding the log into the database) and the power goes, or it goes at operation `at`. The
  // child writes to a pipe each value whose flush returned, and at the end its operations.
  Told FlushThriceAndCut(CutKind kind, std::uint64_t at, std::uint64_t seed) {
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      engine::Log::SetEcho(false);
      CutPlan plan;
      plan.at = at;
      plan.kind = kind;
      plan.seed = seed;
      if (!CutVfs::Install(plan)) ::_exit(3);
      auto store = std::make_unique<engine::SettingsStore>(File());
      for (char value = 1; value <= 3; ++value) {
        store->SetInt("a", value);
        if (!store->Flush()) ::_exit(5);
        if (::write(pipeFds[1], &value, 1) != 1) ::_exit(6);
      }
      store.reset();
      const std::uint64_t operations = CutVfs::Operations();
      if (::write(pipeFds[1], &operations, sizeof operations) != sizeof operations) ::_exit(6);
      CutVfs::CutIfPlanned();
      ::_exit(4);
    }
    ::close(pipeFds[1]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 86) << "child status " << status;
    Told told;
    char byte = 0;
    while (told.returned < 3 && ::read(pipeFds[0], &byte, 1) == 1) told.returned = byte;
    if (told.returned == 3 && ::read(pipeFds[0], &told.operations, sizeof told.operations) != sizeof told.operations)
      told.operations = 0;
    ::close(pipeFds[0]);
    return told;
  }

  // In a child process on the VFS: saves a = 1, then a = 2, optionally closes the store (which
  // folds the log into the database and syncs), and then the power goes.
  // `at` picks an operation to cut before instead.
  void SaveTwiceAndCut(CutKind kind, bool close, std::uint64_t seed = 1, std::uint64_t at = 0) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::Log::SetEcho(false);
      CutPlan plan;
      plan.at = at != 0 ? at : ~std::uint64_t{0};  // by default the cut comes when the work is done
      plan.kind = kind;
      plan.seed = seed;
      if (!CutVfs::Install(plan)) ::_exit(3);
      {
        auto store = std::make_unique<engine::SettingsStore>(File());
        store->SetInt("a", 1);
        store->Flush();
        store->SetInt("a", 2);
        store->Flush();
        if (close) store.reset();
        CutVfs::CutIfPlanned();  // ends the process, leaving an open store as the power cut finds it
      }
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 86) << "child status " << status;
  }

  // The value of "a" on the disk after the cut, or -1 when it is not there.
  std::int64_t Left() const {
    const StoreFile store = StoreFile::Read(File());
    EXPECT_TRUE(store.problems.empty()) << store.problems.front();
    const auto found = store.rows.find("a");
    return found == store.rows.end() ? -1 : std::get<std::int64_t>(found->second);
  }

  fs::path folder_;
};

TEST_F(CutVfsTest, ACrashKeepsEveryWrite) {
  SaveTwiceAndCut(CutKind::Crash, /*close=*/false);
  EXPECT_EQ(Left(), 2);
}

TEST_F(CutVfsTest, ADropKeepsEveryFlushThatReturned) {
  // A flush syncs its commit before it returns, so losing the unsynced writes loses nothing.
  SaveTwiceAndCut(CutKind::Drop, /*close=*/false);
  EXPECT_EQ(Left(), 2);
}

TEST_F(CutVfsTest, ADropAfterTheStoreClosedKeepsEverything) {
  SaveTwiceAndCut(CutKind::Drop, /*close=*/true);
  EXPECT_EQ(Left(), 2);
}

TEST_F(CutVfsTest, ACutAnywhereKeepsTheLastFlushThatReturned) {
  // A cut at each store operation in turn, the store's closing included: what is left is the
  // value of the last flush that returned, or of the flush under way, never an older one.
  const std::uint64_t operations = FlushThriceAndCut(CutKind::Drop, ~std::uint64_t{0}, 1).operations;
  ASSERT_GT(operations, 3u);
  for (const CutKind kind : {CutKind::Drop, CutKind::Scatter}) {
    for (std::uint64_t at = 1; at <= operations + 1; ++at) {
      fs::remove_all(folder_);
      fs::create_directories(folder_);
      const Told told = FlushThriceAndCut(kind, at, at);
      const char* name = kind == CutKind::Drop ? "drop" : "scatter";
      // Before the first flush returned nothing was saved, and a file cut while it was being
      // set up may be left half made: the store then starts afresh, which loses nothing.
      const StoreFile found = StoreFile::Read(File());
      if (told.returned > 0) {
        EXPECT_TRUE(found.problems.empty()) << name << " at operation " << at << ": " << found.problems.front();
      }
      const std::int64_t left = engine::SettingsStore(File()).GetInt("a", -1);  // what the game reads
      const std::int64_t oldest = told.returned == 0 ? -1 : told.returned;
      const std::int64_t newest = std::min(told.returned + 1, 3);
      EXPECT_TRUE(left == oldest || left == newest)
          << name << " at operation " << at << " of " << operations
          << ": the last flush that returned saved " << told.returned << ", the store holds " << left;
    }
  }
}

TEST_F(CutVfsTest, ACutBeforeTheFirstWriteLeavesNoFile) {
  SaveTwiceAndCut(CutKind::Drop, /*close=*/false, 1, /*at=*/1);
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(CutVfsTest, AScatterLeavesOneOfTheSavedStates) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    SaveTwiceAndCut(CutKind::Scatter, /*close=*/false, seed);
    const std::int64_t left = Left();
    EXPECT_TRUE(left == -1 || left == 1 || left == 2) << "seed " << seed << " left " << left;
  }
}

}  // namespace
}  // namespace reliability
