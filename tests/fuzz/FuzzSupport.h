#pragma once
// Shared by the fuzz targets: the input as text, a property that must hold (a broken one stops
// the run as a crash, so libFuzzer keeps the input that broke it), a folder for the files a
// target writes, and a quiet log.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "engine/base/Log.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: broken: %s\n", property);
  std::abort();
}

// A fresh folder of this process, on a memory file system when there is one (the store targets
// write a file on every input), removed again at exit.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) {
    std::error_code ignored;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, ignored) ? shm : std::filesystem::temp_directory_path(ignored);
    path_ = base / ("sj-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_, ignored);
    std::filesystem::create_directories(path_, ignored);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Declared first in every target: what an input left in the log's history is let go when the
// input ends. libFuzzer looks for a leak after every input that frees less than it allocated,
// and a history that keeps one input's messages into the next would make it look after each.
struct ForgetTheLogAtTheEnd {
  ForgetTheLogAtTheEnd() = default;
  ForgetTheLogAtTheEnd(const ForgetTheLogAtTheEnd&) = delete;
  ForgetTheLogAtTheEnd& operator=(const ForgetTheLogAtTheEnd&) = delete;
  ~ForgetTheLogAtTheEnd() { engine::Log::ClearHistory(); }
};

// Errors and warnings of the readers are expected by the million: keep them off the terminal
// (the log's history stays bounded).
inline void QuietLog() {
  engine::Log::SetEcho(false);
  engine::Log::SetVerbose(true);
}

}  // namespace fuzz
