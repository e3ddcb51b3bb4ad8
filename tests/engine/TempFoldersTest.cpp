// A test's temporary folders go when its program ends, made by it or by a child it forked, and a
// child that ends does not take its parent's folders with it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/engine/TempFolders.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolders;

// Runs `body` in a child process that ends with exit (so its static objects are destroyed, as at
// the end of a test program) and returns its exit status, or -1 when it did not exit.
template <typename Body>
int InChild(Body body) {
  const pid_t child = ::fork();
  if (child == 0) std::exit(body());
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(TempFolders, GoWhenTheProgramThatMadeThemEndsAndNotBefore) {
  const fs::path mine = TempFolders::Fresh("temp-folders");
  const int status = InChild([&] {
    // The child's folders go inside the parent's, so that what it leaves is easy to see.
    ::setenv("TMPDIR", mine.c_str(), 1);
    const fs::path childs = TempFolders::Fresh("child");
    if (!fs::is_directory(childs) || childs.parent_path() != mine) return 10;
    // A grandchild that ends takes neither the child's folder nor the parent's.
    if (InChild([] { return 0; }) != 0) return 11;
    if (!fs::is_directory(childs)) return 12;
    if (!fs::is_directory(mine)) return 13;
    return 0;
  });
  EXPECT_EQ(status, 0) << "10: the folder was not made where asked; 11: the grandchild failed; "
                          "12: the grandchild removed the child's folder; 13: it removed the parent's";
  ASSERT_TRUE(fs::is_directory(mine)) << "the child's end removed the parent's folder";
  EXPECT_TRUE(fs::is_empty(mine)) << "the child's folder is left: " << fs::directory_iterator(mine)->path();
}

TEST(TempFolders, AParameterisedTestsNameMakesOneFolderDirectlyInTheTemporaryFolder) {
  const fs::path folder = TempFolders::Fresh("suite-Name/2");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::equivalent(folder.parent_path(), fs::temp_directory_path())) << folder;
}

}  // namespace
