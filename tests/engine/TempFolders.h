#pragma once
// The temporary folders a test program makes, removed when the program ends, whether its tests
// passed or failed. ctest runs each test in a process of its own, so that is the end of the
// test; a folder stays while the test runs, for the test's own checks and for a look at it in a
// debugger. Each folder is removed by the process that made it: a child the test forks (a death
// test, a power cut) leaves the parent's folders alone when it exits, as the parent still uses
// them, and a child that ends with _exit removes nothing, so a test that forks makes its folders
// before the fork.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

class TempFolders {
 public:
  // An empty folder `name` under the system's temporary folder (TMPDIR), made afresh and removed
  // at the end of the program. The process id in its name keeps tests run at once apart. A slash
  // in the name (a parameterised test's "Name/2") would make a folder inside a folder that
  // nothing removes, so it is written as an underscore.
  static std::filesystem::path Fresh(std::string name) {
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sj-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    RemoveAtExit(folder);
    return folder;
  }

  // `path` (a folder or a file the caller makes) is removed at the end of the program.
  static void RemoveAtExit(const std::filesystem::path& path) {
    TempFolders& all = Instance();
    const std::lock_guard<std::mutex> hold(all.mutex_);
    all.paths_.push_back({path, ::getpid()});
  }

  TempFolders(const TempFolders&) = delete;
  TempFolders& operator=(const TempFolders&) = delete;

 private:
  TempFolders() = default;
  ~TempFolders() {
    for (const Made& made : paths_) {
      if (made.by != ::getpid()) continue;
      std::error_code ignored;
      std::filesystem::remove_all(made.path, ignored);
    }
  }
  // Made on first use, so it is destroyed after everything made later, such as an application
  // kept for a whole suite, which still writes to its folder as it closes.
  static TempFolders& Instance() {
    static TempFolders all;
    return all;
  }

  struct Made {
    std::filesystem::path path;
    pid_t by;  // the process that made it
  };
  std::mutex mutex_;
  std::vector<Made> paths_;
};

}  // namespace testing_support
