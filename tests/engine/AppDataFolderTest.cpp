/*
 * Drives a folder of data files through its fetches, which finish in a later step instead of when
 * they are asked for. Each test queues a path with Fetch, and CompletePending then turns what is
 * queued into a text or an error, so results are checked only after that call. The fixture builds
 * real files on disk for this. Log history and the main folder pointer are shared by the whole
 * process, so tests clear or reset them around their checks.
 */
#include "engine/asset/AppDataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/routine/Waits.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checked while compiling, so a change to DataFetch that breaks co_await stops the build before
// any test runs.
static_assert(Pollable<DataFetch>, "routines must be able to co_await a fetch");

// Each test gets its own installed-app folder: <base>/assets/Data, with a file beside Data.
class AppDataFolderFetch : public ::testing::Test {
 protected:
  // The process id and test name keep runs side by side out of each other's files, and remove_all
  // clears what an earlier process with the same id may have left.
  void SetUp() override {
    Log::SetEcho(false);
    Log::SetVerbose(true);
    Log::ClearHistory();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    base_ =
        fs::temp_directory_path() / ("sj-data-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(base_);
    root_ = base_ / "assets" / "Data";
    Write("Map/default/7.txt", "7 levels\nof plugs\n");
    // An empty file, so that a fetch which succeeds with no text can be told from one that failed.
    Write("Map/default/8.txt", "");
    // A file beside the data folder that escaping paths would reach.
    std::ofstream(base_ / "assets" / "secret.txt") << "not for the game";
    folder_ = std::make_unique<AppDataFolder>(root_);
  }
  // The error_code form keeps a failed clean-up from throwing. Echo is static state, so it is
  // switched back on for the tests that follow.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(base_, ec);
    Log::SetEcho(true);
  }
  // Binary mode keeps the bytes as given, and the parent folders come first because ofstream does
  // not make them.
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  // Fetches one path and runs the frame's publish step.
  std::shared_ptr<DataFetch> FetchNow(const std::string& url) {
    auto fetch = folder_->Fetch(url);
    folder_->CompletePending();
    return fetch;
  }

  fs::path base_;
  fs::path root_;
  std::unique_ptr<AppDataFolder> folder_;
};

TEST_F(AppDataFolderFetch, AFetchIsDoneOnlyAfterTheNextCompletePending) {
  folder_->CompletePending();  // this frame's publish step has run already
  const auto fetch = folder_->Fetch("/Map/default/7.txt");
  EXPECT_FALSE(fetch->isDone());
  EXPECT_FALSE(fetch->ok());
  EXPECT_EQ(fetch->text(), "");
  EXPECT_EQ(folder_->pendingCount(), 1u);
  folder_->CompletePending();  // the next frame's
  ASSERT_TRUE(fetch->isDone());
  EXPECT_TRUE(fetch->ok()) << fetch->error();
  EXPECT_EQ(fetch->text(), "7 levels\nof plugs\n");
  EXPECT_EQ(fetch->error(), "");
  EXPECT_EQ(fetch->urlPath(), "/Map/default/7.txt");
  EXPECT_EQ(folder_->pendingCount(), 0u);
}

TEST_F(AppDataFolderFetch, FilesAreFoundFromTheRoot) {
  // A missing leading slash, a doubled slash and a "." segment must all lead to the same file.
  for (const char* url : {"/Map/default/7.txt", "Map/default/7.txt", "/Map//default/./7.txt"}) {
    SCOPED_TRACE(url);
    const auto fetch = FetchNow(url);
    ASSERT_TRUE(fetch->ok()) << fetch->error();
    EXPECT_EQ(fetch->text(), "7 levels\nof plugs\n");
  }
  const auto empty = FetchNow("/Map/default/8.txt");
  EXPECT_TRUE(empty->ok());
  EXPECT_EQ(empty->text(), "");
}

TEST_F(AppDataFolderFetch, MissingFilesAndFoldersFailWithAClearMessage) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/Map/default/41.txt", "not found: /Map/default/41.txt"},
      {"/Map/other/1.txt", "not found: /Map/other/1.txt"},
      {"/map/default/7.txt", "not found: /map/default/7.txt"},  // the folder is case-sensitive
      {"/Map/default", "not a file: /Map/default"},
      {"/", "not a file: /"},
  };
  for (const auto& [url, message] : cases) {
    SCOPED_TRACE(url);
    const auto fetch = FetchNow(url);
    ASSERT_TRUE(fetch->isDone());
    EXPECT_FALSE(fetch->ok());
    EXPECT_EQ(fetch->error(), message);
    EXPECT_EQ(fetch->text(), "");
  }
  // Asking whether a level exists is ordinary: nothing is logged for it.
  EXPECT_TRUE(Log::History().empty());
}

TEST_F(AppDataFolderFetch, PathsOutsideTheFolderAreRefused) {
  const std::string absolute = (base_ / "assets" / "secret.txt").string();
  // The error repeats the path exactly as asked. "/../x" names no file at all, yet it must be
  // refused as outside and not reported as missing.
  const std::vector<std::string> urls = {"/../secret.txt",
                                         "../secret.txt",
                                         "/Map/../../secret.txt",
                                         "/Map/..\\..\\secret.txt",
                                         "//" + absolute,
                                         "/C:/secret.txt",
                                         "/../x"};
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    // Cleared for each path, so the warning found below must come from this fetch and not from the
    // one before.
    Log::ClearHistory();
    const auto fetch = FetchNow(url);
    ASSERT_TRUE(fetch->isDone());
    EXPECT_FALSE(fetch->ok());
    EXPECT_EQ(fetch->error(), "outside the data folder: " + url);
    EXPECT_EQ(fetch->text(), "");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "outside the data folder: " + url));
  }
}

TEST_F(AppDataFolderFetch, FetchesPendingWhenTheFolderGoesAwayEndAsFailed) {
  std::shared_ptr<DataFetch> fetch;
  {
    // The inner scope destroys the folder before any CompletePending. The shared pointer keeps the
    // fetch alive, and it must still end, or a routine awaiting it would wait for ever.
    AppDataFolder shortLived{root_};
    fetch = shortLived.Fetch("/Map/default/7.txt");
  }
  ASSERT_TRUE(fetch->isDone());
  EXPECT_FALSE(fetch->ok());
  EXPECT_FALSE(fetch->error().empty());
}

TEST_F(AppDataFolderFetch, WithoutAnApplicationEveryFetchIsNotFound) {
  // Main() must still give a usable folder when none is set, one that answers each fetch through
  // the usual pending step.
  AppDataFolder::SetMain(nullptr);
  const auto fetch = AppDataFolder::Main().Fetch("/Map/default/7.txt");
  AppDataFolder::Main().CompletePending();
  ASSERT_TRUE(fetch->isDone());
  EXPECT_EQ(fetch->error(), "not found: /Map/default/7.txt");

  AppDataFolder real{root_};
  AppDataFolder::SetMain(&real);
  EXPECT_EQ(&AppDataFolder::Main(), &real);
  // Unset before `real` is destroyed at the end of the test, or the main pointer would be left
  // dangling.
  AppDataFolder::SetMain(nullptr);
}

}  // namespace
}  // namespace engine
