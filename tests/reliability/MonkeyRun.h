#pragma once
// The monkey run: MonkeyPlayer plays the game in this process for the number of commands asked,
// in stretches (the game is quit and started again between them, and whenever the monkey leaves
// it through the leave question); every few commands, with the finger up, it writes a `dump`
// line and ScreenWatch checks the state there. Each stretch is written as an input script, which
// the built game then plays on a data folder of its own: its dumps must be the same, so what the
// monkey found replays on the real program, and they pass the same checks.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/ScreenWatch.h"

namespace reliability {

struct MonkeyOptions {
  std::filesystem::path game;    // socketjam, which replays the scripts; empty: no replay
  std::filesystem::path assets;  // the content both play
  std::filesystem::path work;    // scripts, dumps and data folders
  long commands = 3000;
  long stretch = 2000;           // commands before the game is quit and started again
  std::uint64_t seed = 1;
  std::vector<std::string> mustReach;  // screen states (currState) the run must see
};

class MonkeyRun {
 public:
  explicit MonkeyRun(MonkeyOptions options);
  // Prints what was found and a summary; 0 when every check held.
  int Run();

 private:
  // A check point of a stretch: the dump the monkey took, the line that asks the replay for the
  // same, and when.
  struct CheckPoint {
    std::filesystem::path file;  // where the replay writes its dump
    nlohmann::json dump;         // what the monkey saw
    double seconds = 0;
    std::size_t line = 0;        // 1-based line of the script
  };
  struct Stretch {
    int number = 0;
    std::uint64_t seed = 0;
    std::filesystem::path script;
    std::vector<CheckPoint> points;
    nlohmann::json atQuit;
    double quitSeconds = 0;
  };

  // Plays a stretch in this process, checking as it goes, and writes its script; false when the
  // game could not even start.
  bool Play(Stretch& stretch);
  // The built game plays the stretch's script; its dumps must be the monkey's.
  void Replay(const Stretch& stretch);
  void Report(const std::string& where, const std::vector<std::string>& problems);
  // Problems, and the errors the game logged since the last call.
  std::vector<std::string> WithErrors(std::vector<std::string> problems);
  void PrintSummary(std::chrono::duration<double> took);

  MonkeyOptions options_;
  ScreenWatch watch_;        // the monkey's own dumps
  ScreenWatch replayWatch_;  // the built game's
  std::mt19937_64 seeds_;
  std::vector<std::string> errors_;
  std::map<std::string, long> tally_;
  long played_ = 0;
  long checks_ = 0;
  int quits_ = 0;
  int stretches_ = 0;
  bool failed_ = false;
  std::chrono::duration<double> replaying_{0};
};

}  // namespace reliability
