#pragma once
// The kill and power-cut tests: the game plays (the built-in player in its three modes, or a
// shopping script) on one data folder and is stopped at a random moment, again and again. After
// each stop the store is read as found (SQLite's integrity check, the record, the skin keys),
// checked against the state before the run (nothing goes back, no half purchase) and against
// what the run reported as saved, and then the game itself starts on it and must read the same.
//
//   Kill      the game is SIGKILLed at a random time
//   PowerCut  the game runs on the power-cut VFS and stops at a random store operation, with the
//             writes since the last sync kept (crash), lost (drop) or partly kept (scatter)
#include <cstdint>
#include <filesystem>
#include <string>

namespace reliability {

struct CrashOptions {
  enum class Way { Kill, PowerCut };
  Way way = Way::Kill;
  std::filesystem::path game;        // socketjam: the runs that are killed, and the clean runs
  std::filesystem::path cutGame;     // socketjam_cut: the runs that are cut
  std::filesystem::path assets;      // empty: the game's own
  std::filesystem::path shopScript;  // the shopping trip
  std::filesystem::path work;        // data folders, logs and kept failures
  int stops = 24;                    // kills or cuts to make
  std::uint64_t seed = 1;
};

class CrashLoop {
 public:
  explicit CrashLoop(CrashOptions options) : options_(std::move(options)) {}
  // Prints a line per problem and a summary; 0 when every check held, 1 otherwise.
  int Run();

 private:
  CrashOptions options_;
};

}  // namespace reliability
