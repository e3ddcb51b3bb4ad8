/*
 * Runs the game over and over on one data folder, stops the runs at random moments by a kill or a
 * cut, and checks what the store holds afterwards. For each run, Plan builds the command and picks
 * the moment, Play carries it out, Judge reads the store as it was left, and CleanStart opens it
 * with the plain game. They gather problems in the Stop; if there are none, the state found
 * becomes before_, against which the next run's progress is checked. A workload needs one measured
 * run to its end before stops can be placed in it.
 */
#include "tests/reliability/CrashLoop.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "tests/reliability/Folders.h"
#include "tests/reliability/PlayerChecks.h"
#include "tests/reliability/RunOutput.h"
#include "tests/reliability/StoreFile.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kCutStatus = 86;                 // socketjam_cut's status at a cut
constexpr double kRunLimitSeconds = 300;       // a run that takes longer is stuck
constexpr std::uint64_t kQuitOperations = 12;  // about what the store does when the game quits
constexpr int kMostFailures = 5;               // then the loop stops

const char* const kCutKinds[] = {"crash", "drop", "scatter"};

// Takes the number after the last "cut-vfs: " in the log, 9 being the length of that marker:
// "cut-vfs: 240" gives 240. A log without the marker gives 0.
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

void Append(std::vector<std::string>& to, const std::string& prefix, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) to.push_back(prefix + line);
}

}  // namespace

// data_ and random_ are built from options_, so options_ has to be initialised before them.
CrashLoop::CrashLoop(CrashOptions options)
    : options_(std::move(options)), data_(options_.work / "data"), random_(options_.seed) {
  workloads_ = {
      {"campaign", {"--autoplay", "3", "--mode", "campaign"}},
      {"limited", {"--autoplay", "2", "--mode", "limited", "--blunder"}},
      {"timetrial", {"--autoplay", "1", "--mode", "timetrial"}},
      {"shop", {"--script", options_.shopScript.string()}},
  };
}

// The loop header leaves index alone because a measuring run is not one of the requested stops. A
// workload that keeps failing its measurement is measured again when drawn, and kMostFailures is
// what ends such a loop.
int CrashLoop::Run() {
  FreshFolder(options_.work);
  FreshFolder(data_);
  for (int index = 0; index < options_.stops;) {
    Workload& workload = workloads_[std::uniform_int_distribution<std::size_t>(0, workloads_.size() - 1)(random_)];
    if (workload.name == "shop" && SoldOut(before_)) {
      // Nothing more to buy: a new player.
      FreshFolder(data_);
      before_ = PlayerState();
    }
    Stop stop = Plan(workload, index);
    Play(stop);
    const PlayerState after = Judge(stop);
    CleanStart(stop, after);
    if (stop.problems.empty()) {
      before_ = after;
    } else {
      ++failures_;
      const fs::path kept = options_.work / ("failure-" + std::to_string(failures_));
      // The next Judge overwrites as-found, so the evidence has to be copied before the loop goes
      // on.
      CopyFolder(options_.work / "as-found", kept);
      PrintFailure(stop, kept);
      if (failures_ >= kMostFailures) break;
      // Go on from a new player: the next runs judge nothing against a broken store.
      FreshFolder(data_);
      before_ = PlayerState();
    }
    if (!stop.measuring) ++index;
  }
  PrintSummary();
  return failures_ == 0 ? 0 : 1;
}

CrashLoop::Stop CrashLoop::Plan(Workload& workload, int index) {
  Stop stop;
  stop.workload = &workload;
  // Zero stands for not yet measured. Play stores at least 1 operation after a finished run, so a
  // log without a count cannot make a workload measure forever.
  stop.measuring = Cutting() ? workload.operations == 0 : workload.seconds == 0;
  stop.run.command = {(Cutting() ? options_.cutGame : options_.game).string(), "--headless", "--seed",
                      std::to_string(random_()), "--data-dir", data_.string(), "--ads", "ready"};
  if (!options_.assets.empty()) stop.run.command.insert(stop.run.command.end(), {"--assets", options_.assets.string()});
  stop.run.command.insert(stop.run.command.end(), workload.flags.begin(), workload.flags.end());
  stop.run.stdoutFile = options_.work / "run-out.txt";
  stop.run.stderrFile = options_.work / "run-log.txt";
  stop.moment = "to its end";
  if (stop.measuring) return stop;

  if (Cutting()) {
    // Half of the cuts land anywhere, half among the last operations of a run like the last
    // one: the quit, where the store folds its log into the database and removes it. One past
    // the last operation cuts once the game has quit.
    const std::uint64_t last = workload.operations + 1;
    // The size test keeps the lower bound at 1 or more. With 100 operations last is 101, so a cut
    // near the quit falls in 89 to 101 and any other in 1 to 101; with 5 operations both cases
    // draw from 1 to 6.
    const bool nearQuit = std::bernoulli_distribution(0.5)(random_) && last > kQuitOperations;
    const std::uint64_t at = std::uniform_int_distribution<std::uint64_t>(nearQuit ? last - kQuitOperations : 1, last)(random_);
    // The index moves on only after a run with a planned stop, so the three kinds take turns
    // however many measuring runs come between.
    stop.cutKind = index % 3;
    stop.run.environment = {{"SJ_CUT_AT", std::to_string(at)},
                            {"SJ_CUT_KIND", kCutKinds[stop.cutKind]},
                            {"SJ_CUT_SEED", std::to_string(random_())}};
    stop.moment = std::string("a ") + kCutKinds[stop.cutKind] + " cut at store operation " + std::to_string(at) +
                  " of about " + std::to_string(workload.operations);
  } else {
    // The range is the length of the latest run that finished. A run quicker than that may end
    // before its kill, which Play counts as finished, not as a problem.
    stop.killAfter = std::chrono::duration<double>(std::uniform_real_distribution<double>(0, workload.seconds)(random_));
    char text[64];
    std::snprintf(text, sizeof text, "a kill after %.3f s of about %.3f s", stop.killAfter.count(), workload.seconds);
    stop.moment = text;
  }
  return stop;
}

void CrashLoop::Play(Stop& stop) {
  Workload& workload = *stop.workload;
  ChildProcess child(stop.run);
  std::string error;
  ++runs_;
  if (!child.Start(&error)) {
    stop.problems.push_back("the run could not start: " + error);
    return;
  }
  // A measuring run goes through Wait even in the kill test, so a SIGKILL there means the time
  // limit was hit and is not taken for a planned stop.
  const bool byKill = !Cutting() && !stop.measuring;
  stop.ending = byKill ? child.KillAfter(stop.killAfter) : child.Wait(std::chrono::duration<double>(kRunLimitSeconds));
  const ChildProcess::Ending& ending = stop.ending;
  const bool finished = ending.exited && ending.status == 0;
  const bool stopped = Cutting() ? ending.exited && ending.status == kCutStatus
                                 : byKill && ending.killed && ending.signal == SIGKILL;
  // Each run that finishes refreshes the measurements, so later stops follow the current length of
  // the workload. A planned stop that came too late still counts in workload.finished.
  if (finished) {
    workload.seconds = ending.ran.count();
    if (Cutting()) workload.operations = std::max<std::uint64_t>(OperationsOf(stop.run.stderrFile), 1);
    if (!stop.measuring) ++workload.finished;
  } else if (stopped) {
    ++workload.stopped;
  } else {
    stop.problems.push_back("the run " + ending.Describe() + "; its log ends:\n" + LogTail(stop.run.stderrFile, 15));
  }
  Append(stop.problems, "the run logged: ", ErrorLines(stop.run.stderrFile));
}

// Has to run before CleanStart, which starts the game on the same folder and could change what the
// stop left there. It checks the file itself, then the saved player, then the progress since
// before_, and last what the run reported.
PlayerState CrashLoop::Judge(Stop& stop) {
  // The store exactly as the stop left it, kept for a look when something is wrong.
  CopyFolder(data_, options_.work / "as-found");
  const StoreFile store = StoreFile::Read(data_ / "settings.db");
  Append(stop.problems, "the store: ", store.problems);
  const PlayerState after = PlayerState::FromStore(store);
  Append(stop.problems, "the saved player: ", CheckSaved(after));
  Append(stop.problems, "since the last run: ", CheckProgress(before_, after));

  // What the player reported done was saved: it reports a board once the flush holding its
  // coins returned, and a flush syncs before it returns, so no kill or cut may take it back.
  const PlayerReport reported = PlayerReport::Read(stop.run.stdoutFile);
  // Only a report ahead of the store is a problem, since the stop may fall between the save and
  // its report: 120 coins reported with 150 stored passes, with 100 stored it fails.
  if (reported.coins > after.record.money || reported.levelReached > after.record.latestLevel) {
    stop.problems.push_back("the run reported " + std::to_string(reported.coins) + " coins and level " +
                            std::to_string(reported.levelReached) + " reached; the store holds " + after.Summary());
  }
  return after;
}

// Uses the plain game even in the power-cut test and sets no cut variables, so this start is
// expected to exit with status 0. The game's own reading of the store, taken from its dump, must
// then equal the state Judge read from the file.
void CrashLoop::CleanStart(Stop& stop, const PlayerState& after) {
  const fs::path dumpFile = options_.work / "clean-dump.json";
  // A dump left by an earlier clean start would otherwise be compared if this one wrote none.
  fs::remove(dumpFile);
  ChildProcess::Options clean;
  clean.command = {options_.game.string(), "--headless", "--frames", "2", "--seed", "1", "--data-dir", data_.string(),
                   "--dump-state", dumpFile.string()};
  if (!options_.assets.empty()) clean.command.insert(clean.command.end(), {"--assets", options_.assets.string()});
  clean.stderrFile = options_.work / "clean-log.txt";
  std::string error;
  const ChildProcess::Ending ending = RunToEnd(clean, std::chrono::duration<double>(kRunLimitSeconds), &error);
  if (!(ending.exited && ending.status == 0)) {
    stop.problems.push_back("the clean start " + ending.Describe() + ":\n" + LogTail(clean.stderrFile, 15));
  } else {
    Append(stop.problems, "the clean start logged: ", ErrorLines(clean.stderrFile));
    // With exceptions off, text that does not parse gives a discarded value, which is not an
    // object and so is reported below as a missing dump.
    const json dump = json::parse(ReadText(dumpFile), nullptr, /*allow_exceptions=*/false);
    if (!dump.is_object() || !dump.contains("store")) {
      stop.problems.push_back("the clean start wrote no state dump");
    } else if (dump["store"] != after.ToDumpJson()) {
      stop.problems.push_back("the game reads " + dump["store"].dump() + " where the store holds " +
                              after.ToDumpJson().dump());
    }
  }
  // Looked at even when the clean start failed, because the game may have renamed the store before
  // it ended.
  for (const auto& entry : fs::directory_iterator(data_)) {
    if (entry.path().filename().string().find(".corrupt") != std::string::npos) {
      stop.problems.push_back("the game put the store aside as " + entry.path().filename().string());
    }
  }
}

// Run calls this before it resets before_, so the state printed is the one the failed run began
// from. The variables come before the command, as a shell takes them, and include the seeds drawn
// for this run.
void CrashLoop::PrintFailure(const Stop& stop, const fs::path& kept) const {
  std::printf("FAIL: %s run %d, %s (%s):\n", stop.workload->name.c_str(), runs_, stop.moment.c_str(),
              stop.ending.Describe().c_str());
  for (const std::string& problem : stop.problems) std::printf("  %s\n", problem.c_str());
  std::printf("  before the run: %s\n  the store as found is kept in %s\n  the run:", before_.Summary().c_str(),
              kept.c_str());
  for (const auto& [name, value] : stop.run.environment) std::printf(" %s=%s", name.c_str(), value.c_str());
  for (const std::string& part : stop.run.command) std::printf(" %s", part.c_str());
  std::printf("\n");
  std::fflush(stdout);
}

// runs_ includes the measuring runs, so it can exceed the stops asked for and the sum of the two
// columns. If the loop broke off at kMostFailures, the last player is the one from before the
// failing run.
void CrashLoop::PrintSummary() const {
  std::printf("%s: %d runs, %s\n", Cutting() ? "power-cut test" : "kill test", runs_,
              failures_ == 0 ? "every check held" : (std::to_string(failures_) + " failed").c_str());
  for (const Workload& workload : workloads_) {
    std::printf("  %-9s %4d stopped in the middle, %3d ended before their stop (a whole run: %.2f s", workload.name.c_str(),
                workload.stopped, workload.finished, workload.seconds);
    if (Cutting()) std::printf(", %llu store operations", static_cast<unsigned long long>(workload.operations));
    std::printf(")\n");
  }
  std::printf("  the last player: %s\n", before_.Summary().c_str());
}

}  // namespace reliability
