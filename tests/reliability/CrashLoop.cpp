#include "tests/reliability/CrashLoop.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/ChildProcess.h"
#include "tests/reliability/Folders.h"
#include "tests/reliability/PlayerChecks.h"
#include "tests/reliability/PlayerState.h"
#include "tests/reliability/StoreFile.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kCutStatus = 86;           // socketjam_cut's status at a cut
constexpr double kRunLimitSeconds = 300; // a run that takes longer is stuck
constexpr std::uint64_t kQuitOperations = 12;  // about what the store does when the game quits

// One way of playing that the game is stopped in.
struct Workload {
  std::string name;
  std::vector<std::string> flags;
  double seconds = 0;       // how long a whole run took last time; 0 before the first
  std::uint64_t operations = 0;  // store operations of a whole run last time (power cuts)
  int stopped = 0;          // runs stopped in the middle
  int finished = 0;         // runs that ended before their stop came
};

// What a run of the built-in player reported as done: each of its board lines is printed after
// the board's coins were saved.
struct Reported {
  int boards = 0;
  std::int64_t coins = -1;       // the purse of the last board reported
  std::int64_t levelReached = 0; // the next level after the last campaign board won
};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Reported ReadReport(const fs::path& file) {
  Reported reported;
  std::istringstream lines(ReadText(file));
  for (std::string line; std::getline(lines, line);) {
    const json entry = json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!entry.is_object() || !entry.contains("board")) continue;
    ++reported.boards;
    reported.coins = entry.value("coins", std::int64_t{-1});
    if (entry.value("won", false) && entry.value("mode", "") != "timetrial") {
      reported.levelReached = std::max(reported.levelReached, entry.value("level", std::int64_t{0}) + 1);
    }
  }
  return reported;
}

// The last `count` lines of a log, for a failure report.
std::string Tail(const fs::path& file, std::size_t count) {
  std::vector<std::string> lines;
  std::istringstream text(ReadText(file));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  std::string tail;
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) tail += "    " + lines[i] + "\n";
  return tail;
}

std::vector<std::string> ErrorLines(const fs::path& log) {
  std::vector<std::string> errors;
  std::istringstream text(ReadText(log));
  for (std::string line; std::getline(text, line);) {
    if (line.rfind("[error]", 0) == 0 || line.find("runtime error") != std::string::npos ||
        line.find("AddressSanitizer") != std::string::npos) {
      errors.push_back(line);
    }
  }
  return errors;
}

std::uint64_t OperationsOf(const fs::path& log) {
  const std::string text = ReadText(log);
  const auto at = text.rfind("cut-vfs: ");
  return at == std::string::npos ? 0 : std::strtoull(text.c_str() + at + 9, nullptr, 10);
}

bool SoldOut(const PlayerState& state) {
  for (int kind = 0; kind < kSkinKinds; ++kind) {
    if (state.totalSkin[kind] < SkinsForSale(kind)) return false;
  }
  return true;
}

const char* KindName(int kind) {
  static const char* names[] = {"crash", "drop", "scatter"};
  return names[kind];
}

}  // namespace

int CrashLoop::Run() {
  const bool cutting = options_.way == CrashOptions::Way::PowerCut;
  const fs::path& work = options_.work;
  const fs::path data = work / "data";
  FreshFolder(work);
  FreshFolder(data);
  std::mt19937_64 random(options_.seed);

  std::vector<Workload> workloads = {
      {"campaign", {"--autoplay", "3", "--mode", "campaign"}},
      {"limited", {"--autoplay", "2", "--mode", "limited", "--blunder"}},
      {"timetrial", {"--autoplay", "1", "--mode", "timetrial"}},
      {"shop", {"--script", options_.shopScript.string()}},
  };

  PlayerState before;  // the saved state the next run starts from
  int failures = 0;
  int runs = 0;
  int cutsThatLost = 0;
  int mostBoardsLost = 0;
  std::int64_t mostCoinsLost = 0;
  for (int stop = 0; stop < options_.stops;) {
    Workload& workload = workloads[std::uniform_int_distribution<std::size_t>(0, workloads.size() - 1)(random)];
    if (workload.name == "shop" && SoldOut(before)) {
      // Nothing more to buy: a new player.
      FreshFolder(data);
      before = PlayerState();
    }
    // The first run of each workload goes to its end, to learn how long it lasts.
    const bool measuring = cutting ? workload.operations == 0 : workload.seconds == 0;
    const std::uint64_t seed = random();
    ChildProcess::Options run;
    run.command = {(cutting ? options_.cutGame : options_.game).string(), "--headless", "--seed", std::to_string(seed),
                   "--data-dir", data.string(), "--ads", "ready"};
    if (!options_.assets.empty()) run.command.insert(run.command.end(), {"--assets", options_.assets.string()});
    run.command.insert(run.command.end(), workload.flags.begin(), workload.flags.end());
    run.stdoutFile = work / "run-out.txt";
    run.stderrFile = work / "run-log.txt";

    std::string moment = "to its end";
    int cutKind = 0;
    std::chrono::duration<double> killAfter{kRunLimitSeconds};
    if (!measuring && cutting) {
      // Half of the cuts land anywhere, half among the last operations of a run like the last
      // one: the quit, where the store folds its log into the database and removes it. One
      // past the last operation cuts once the game has quit.
      const std::uint64_t last = workload.operations + 1;
      const std::uint64_t from = std::bernoulli_distribution(0.5)(random) && last > kQuitOperations ? last - kQuitOperations : 1;
      const std::uint64_t at = std::uniform_int_distribution<std::uint64_t>(from, last)(random);
      cutKind = static_cast<int>(stop % 3);
      run.environment = {{"SJ_CUT_AT", std::to_string(at)},
                         {"SJ_CUT_KIND", KindName(cutKind)},
                         {"SJ_CUT_SEED", std::to_string(random())}};
      moment = std::string("a ") + KindName(cutKind) + " cut at store operation " + std::to_string(at) + " of about " +
               std::to_string(workload.operations);
    } else if (!measuring) {
      killAfter = std::chrono::duration<double>(std::uniform_real_distribution<double>(0, workload.seconds)(random));
      char text[64];
      std::snprintf(text, sizeof text, "a kill after %.3f s of about %.3f s", killAfter.count(), workload.seconds);
      moment = text;
    }

    std::vector<std::string> problems;
    std::string error;
    ChildProcess child(run);
    ChildProcess::Ending ending;
    if (!child.Start(&error)) {
      problems.push_back("the run could not start: " + error);
    } else {
      ending = measuring || cutting ? child.Wait(std::chrono::duration<double>(kRunLimitSeconds)) : child.KillAfter(killAfter);
    }
    ++runs;
    const bool finished = ending.exited && ending.status == 0;
    const bool stopped = cutting ? ending.exited && ending.status == kCutStatus
                                 : ending.killed && ending.signal == SIGKILL && !ending.timedOut && !measuring;
    if (finished) {
      workload.seconds = ending.ran.count();
      if (cutting) workload.operations = std::max<std::uint64_t>(OperationsOf(run.stderrFile), 1);
      if (!measuring) ++workload.finished;
    } else if (stopped) {
      ++workload.stopped;
    } else {
      problems.push_back("the run " + ending.Describe() + "; its log ends:\n" + Tail(run.stderrFile, 15));
    }
    for (const std::string& line : ErrorLines(run.stderrFile)) problems.push_back("the run logged: " + line);

    // The store exactly as the stop left it, kept for a look when something is wrong.
    const fs::path asFound = work / "as-found";
    CopyFolder(data, asFound);
    const StoreFile store = StoreFile::Read(data / "settings.db");
    for (const std::string& problem : store.problems) problems.push_back("the store: " + problem);
    const PlayerState after = PlayerState::FromStore(store);
    for (const std::string& problem : CheckSaved(after)) problems.push_back("the saved player: " + problem);
    for (const std::string& problem : CheckProgress(before, after)) problems.push_back("since the last run: " + problem);

    // What the player reported done had been saved; a power cut may lose what was not synced.
    const Reported reported = ReadReport(run.stdoutFile);
    const bool keepsAll = !cutting || cutKind == 0;
    const std::int64_t coinsLost = reported.coins - after.record.money;
    const bool lost = reported.coins > after.record.money || reported.levelReached > after.record.latestLevel;
    if (lost && keepsAll) {
      problems.push_back("the run reported " + std::to_string(reported.coins) + " coins and level " +
                         std::to_string(reported.levelReached) + " reached, the store holds " + after.Summary());
    } else if (lost) {
      ++cutsThatLost;
      mostCoinsLost = std::max(mostCoinsLost, coinsLost);
      // Boards reported in this run whose coins the cut took back.
      std::istringstream lines(ReadText(run.stdoutFile));
      int boardsLost = 0;
      for (std::string line; std::getline(lines, line);) {
        const json entry = json::parse(line, nullptr, false);
        if (entry.is_object() && entry.contains("board") && entry.value("coins", std::int64_t{0}) > after.record.money) {
          ++boardsLost;
        }
      }
      mostBoardsLost = std::max(mostBoardsLost, boardsLost);
    }

    // The game itself starts on what was left and reads the same.
    const fs::path dumpFile = work / "clean-dump.json";
    fs::remove(dumpFile);
    ChildProcess::Options clean;
    clean.command = {options_.game.string(), "--headless", "--frames", "2", "--seed", "1", "--data-dir", data.string(),
                     "--dump-state", dumpFile.string()};
    if (!options_.assets.empty()) clean.command.insert(clean.command.end(), {"--assets", options_.assets.string()});
    clean.stderrFile = work / "clean-log.txt";
    const ChildProcess::Ending cleanEnding = RunToEnd(clean, std::chrono::duration<double>(kRunLimitSeconds), &error);
    if (!(cleanEnding.exited && cleanEnding.status == 0)) {
      problems.push_back("the clean start " + cleanEnding.Describe() + ":\n" + Tail(clean.stderrFile, 15));
    } else {
      for (const std::string& line : ErrorLines(clean.stderrFile)) problems.push_back("the clean start logged: " + line);
      const json dump = json::parse(ReadText(dumpFile), nullptr, false);
      if (!dump.is_object() || !dump.contains("store")) {
        problems.push_back("the clean start wrote no state dump");
      } else if (dump["store"] != after.ToDumpJson()) {
        problems.push_back("the game reads " + dump["store"].dump() + " where the store holds " + after.ToDumpJson().dump());
      }
    }
    for (const auto& entry : fs::directory_iterator(data)) {
      if (entry.path().filename().string().find(".corrupt") != std::string::npos) {
        problems.push_back("the game put the store aside as " + entry.path().filename().string());
      }
    }

    if (!problems.empty()) {
      ++failures;
      const fs::path kept = work / ("failure-" + std::to_string(failures));
      CopyFolder(asFound, kept);
      std::printf("FAIL: %s run %d, %s (%s):\n", workload.name.c_str(), runs, moment.c_str(),
                  ending.Describe().c_str());
      for (const std::string& problem : problems) std::printf("  %s\n", problem.c_str());
      std::printf("  before the run: %s\n  the store as found is kept in %s\n  the run: ", before.Summary().c_str(),
                  kept.c_str());
      for (const std::string& part : run.command) std::printf("%s ", part.c_str());
      std::printf("\n");
      if (!run.environment.empty()) {
        std::printf("  with");
        for (const auto& [name, value] : run.environment) std::printf(" %s=%s", name.c_str(), value.c_str());
        std::printf("\n");
      }
      std::fflush(stdout);
      if (failures >= 5) break;
      // Go on from a new player: the next runs judge nothing against a broken store.
      FreshFolder(data);
      before = PlayerState();
    } else {
      before = after;
    }
    if (!measuring) ++stop;
  }

  std::printf("%s: %d runs, %s\n", cutting ? "power-cut test" : "kill test", runs,
              failures == 0 ? "every check held" : (std::to_string(failures) + " failed").c_str());
  for (const Workload& workload : workloads) {
    std::printf("  %-9s %3d stopped in the middle, %3d ended before their stop (a whole run: %.2f s", workload.name.c_str(),
                workload.stopped, workload.finished, workload.seconds);
    if (cutting) std::printf(", %llu store operations", static_cast<unsigned long long>(workload.operations));
    std::printf(")\n");
  }
  if (cutting) {
    std::printf("  drop and scatter cuts that took back reported progress: %d; at most %d boards and %lld coins\n",
                cutsThatLost, mostBoardsLost, static_cast<long long>(mostCoinsLost));
  }
  std::printf("  the last player: %s\n", before.Summary().c_str());
  return failures == 0 ? 0 : 1;
}

}  // namespace reliability
