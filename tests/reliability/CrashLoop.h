#pragma once
// The kill and power-cut tests: the game plays (the built-in player in its three modes, or a
// shopping script) on one data folder and is stopped at a random moment, again and again. After
// each stop the store is read as found (SQLite's integrity check, the record, the skin keys),
// checked against the state before the run (nothing goes back, no half purchase) and against
// what the run reported as saved, and then the game itself starts on it and must read the same.
//
//   Kill      the game is SIGKILLed at a random time
//   PowerCut  the game runs on the power-cut VFS and stops at a random store operation, with the
//             writes since the last sync kept (crash), lost (drop) or partly kept (scatter);
//             either way what the run reported saved must be there
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/reliability/ChildProcess.h"
#include "tests/reliability/PlayerState.h"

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
  explicit CrashLoop(CrashOptions options);
  // Prints a line per problem and a summary; 0 when every check held, 1 otherwise.
  int Run();

 private:
  // One way of playing that the game is stopped in.
  struct Workload {
    std::string name;
    std::vector<std::string> flags;
    double seconds = 0;            // how long a whole run took; 0 before the first
    std::uint64_t operations = 0;  // store operations of a whole run (power cuts); 0 before the first
    int stopped = 0;               // runs stopped in the middle
    int finished = 0;              // runs that ended before their stop came
  };
  // One run and where it is stopped.
  struct Stop {
    Workload* workload = nullptr;
    bool measuring = false;  // the first run of a workload goes to its end, to learn its length
    ChildProcess::Options run;
    std::chrono::duration<double> killAfter{0};
    int cutKind = 0;         // 0 crash, 1 drop, 2 scatter
    std::string moment;      // where it is stopped, for messages
    ChildProcess::Ending ending;
    std::vector<std::string> problems;
  };

  bool Cutting() const { return options_.way == CrashOptions::Way::PowerCut; }
  Stop Plan(Workload& workload, int index);
  void Play(Stop& stop);
  // The store as the stop left it, checked; the saved player in it.
  PlayerState Judge(Stop& stop);
  // The game starts on what was left and must read the same.
  void CleanStart(Stop& stop, const PlayerState& after);
  void PrintFailure(const Stop& stop, const std::filesystem::path& kept) const;
  void PrintSummary() const;

  CrashOptions options_;
  std::filesystem::path data_;
  std::mt19937_64 random_;
  std::vector<Workload> workloads_;
  PlayerState before_;  // the saved player the next run starts from
  int runs_ = 0;
  int failures_ = 0;
};

}  // namespace reliability
