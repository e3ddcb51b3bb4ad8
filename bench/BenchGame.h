#pragma once
// What the bench programs that play the shipped game share: the content they play (the built
// game's, or `--assets DIR`), a scratch data folder of their own, the failure that ends a run,
// and the component registration done once before the first scene.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "game/core/GameComponents.h"

namespace bench {

// The program's own name, for its messages and its data folder: "bench_board".
inline std::string& ProgramName() {
  static std::string name = "bench";
  return name;
}

inline std::filesystem::path& AssetRoot() {
  static std::filesystem::path root = SJ_GAME_ASSETS;
  return root;
}

inline std::filesystem::path DataFolder() {
  return std::filesystem::temp_directory_path() / ("sj-" + ProgramName() + "-" + std::to_string(::getpid()));
}

[[noreturn]] inline void Fail(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), why.c_str());
  std::exit(1);
}

inline void PrepareGame() {
  static bool registered = false;
  if (registered) return;
  engine::Log::SetEcho(false);
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  if (!std::filesystem::is_directory(AssetRoot() / "Scenes")) {
    Fail("no content at " + AssetRoot().string() + " (give --assets DIR)");
  }
  registered = true;
}

// Takes the program's name and `--assets DIR` (or `--assets=DIR`) from the command line and
// returns how many arguments are left in `argv` for Google Benchmark.
inline int TakeGameFlags(int argc, char** argv) {
  ProgramName() = std::filesystem::path(argv[0]).filename().string();
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      AssetRoot() = argv[++i];
    } else if (std::strncmp(argv[i], "--assets=", 9) == 0) {
      AssetRoot() = argv[i] + 9;
    } else {
      argv[kept++] = argv[i];
    }
  }
  return kept;
}

}  // namespace bench
