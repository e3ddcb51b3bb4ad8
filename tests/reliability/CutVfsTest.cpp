// The power-cut VFS leaves on the disk what a real cut would: everything for a crash, only what
// was synced for a drop, and a state the database recovers from for a scatter.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/reliability/CutVfs.h"
#include "tests/reliability/StoreFile.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

class CutVfsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) / ("cut-vfs-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  fs::path File() const { return folder_ / "settings.db"; }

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

TEST_F(CutVfsTest, ADropLosesTheFlushesNotYetSynced) {
  // Commits go to the log without a sync of their own; only setting up the file was synced.
  SaveTwiceAndCut(CutKind::Drop, /*close=*/false);
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_EQ(Left(), -1);
}

TEST_F(CutVfsTest, ADropAfterTheStoreClosedKeepsEverything) {
  SaveTwiceAndCut(CutKind::Drop, /*close=*/true);
  EXPECT_EQ(Left(), 2);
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
