/*
 * Runs the game as a child process that plays many boards by itself, and judges whether it
 * finished and whether its memory kept growing. While the child runs, its output file is read
 * piece by piece, and each board line triggers a memory reading from /proc. After the end come the
 * checks of the exit, of the summary line and of the memory trend past a warm-up. The result is 0
 * when all of them hold and 1 otherwise; readings can be taken only while the process lives, so
 * they cannot be made up for afterwards.
 */
#include "tests/reliability/Soak.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/reliability/ChildProcess.h"
#include "tests/reliability/Folders.h"
#include "tests/reliability/MemoryTrend.h"
#include "tests/reliability/RunOutput.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A run that takes longer than four hours is killed, and the way it ended then fails the soak.
constexpr double kRunLimitSeconds = 4 * 3600;
constexpr int kCampaignMaps = 40;

// A "VmRSS:   1234 kB" style line of /proc/PID/status; -1 when the process is gone.
std::int64_t StatusKb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // The colon keeps a field from matching a longer name that starts the same. strtoll skips the
    // blanks before the number and stops at the unit.
    if (line.rfind(field + ":", 0) == 0) return std::strtoll(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return -1;
}

// The lines the program has finished writing to `file` since `offset`.
std::vector<std::string> NewLines(const fs::path& file, std::streamoff& offset) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(offset);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // The offset moves only past the last newline found. If the file has "ab\ncd" so far, "ab" is
  // returned and the offset grows by 3, so "cd" is read again once its line is complete.
  offset += static_cast<std::streamoff>(start);
  return lines;
}

double Megabytes(std::int64_t kb) { return static_cast<double>(kb) / 1024.0; }

}  // namespace

int Soak::Run() {
  FreshFolder(options_.work);
  // This folder lies inside the work folder, so it has to come second.
  FreshFolder(options_.work / "data");
  ChildProcess::Options run;
  run.command = {options_.game.string(), "--headless", "--autoplay", std::to_string(options_.boards), "--mode",
                 options_.mode, "--seed", std::to_string(options_.seed), "--data-dir", (options_.work / "data").string()};
  if (!options_.assets.empty()) run.command.insert(run.command.end(), {"--assets", options_.assets.string()});
  // A level of 0 stands for no fixed level and passes no option; the warm-up further down relies
  // on the same meaning.
  if (options_.level > 0) run.command.insert(run.command.end(), {"--level", std::to_string(options_.level)});
  run.stdoutFile = options_.work / "boards.jsonl";
  run.stderrFile = options_.work / "log.txt";
  // A sanitizer build keeps freed memory aside to catch late uses; a small quarantine keeps
  // that from reading as growth, and leaks are still reported at exit.
  if (std::getenv("ASAN_OPTIONS") == nullptr) run.environment["ASAN_OPTIONS"] = "quarantine_size_mb=1:detect_leaks=1";

  ChildProcess child(run);
  std::string error;
  if (!child.Start(&error)) {
    std::printf("FAIL: soak: the game did not start: %s\n", error.c_str());
    return 1;
  }
  const auto started = std::chrono::steady_clock::now();
  std::vector<MemoryReading> samples;
  std::int64_t peakKb = 0;
  json summary;
  std::streamoff offset = 0;
  std::optional<ChildProcess::Ending> ending;
  // Takes in new output lines. A summary is kept whenever it comes, but memory is read just while
  // `alive` is true, since after the end there is no process left to ask.
  auto take = [&](const std::vector<std::string>& lines, bool alive) {
    for (const std::string& line : lines) {
      const json entry = json::parse(line, nullptr, /*allow_exceptions=*/false);
      if (!entry.is_object()) continue;
      if (entry.contains("summary")) summary = entry;
      if (!entry.contains("board") || !alive) continue;
      const std::int64_t resident = StatusKb(child.pid(), "VmRSS");
      // StatusKb gives -1 if the process ended between writing the line and this reading, and such
      // a reading is dropped.
      if (resident > 0) samples.push_back({entry.value("board", 0), resident});
      // VmHWM is the kernel's own high-water mark, so it includes peaks that fell between two
      // boards.
      peakKb = std::max(peakKb, StatusKb(child.pid(), "VmHWM"));
    }
  };
  // Poll gives nothing while the child runs. The loop is left only with `ending` filled, either
  // here or by the kill, which the checks below need.
  while (!(ending = child.Poll())) {
    take(NewLines(run.stdoutFile, offset), true);
    if (std::chrono::steady_clock::now() - started > std::chrono::duration<double>(kRunLimitSeconds)) {
      ending = child.KillAfter(std::chrono::seconds(0));
      break;
    }
    // The pause is short because a reading is labelled with the board whose line was just seen;
    // the longer the wait, the further the game has moved on.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Picks up what was written after the last pass, which is where the summary may be.
  take(NewLines(run.stdoutFile, offset), false);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  bool failed = false;
  if (!(ending->exited && ending->status == 0)) {
    std::printf("FAIL: soak: the game %s; its log ends:\n%s", ending->Describe().c_str(),
                LogTail(run.stderrFile, 20).c_str());
    failed = true;
  }
  // Without a summary line the value is still null, and value() throws on anything but an object,
  // so is_object has to be asked first.
  if (!summary.is_object() || summary.value("ok", false) != true || summary.value("boards", 0) != options_.boards) {
    std::printf("FAIL: soak: the player did not finish its %d boards as planned: %s\n", options_.boards,
                summary.dump().c_str());
    failed = true;
  }

  {
    // Written before the trend is judged, so the readings are there even when the run fails below.
    // The braces close the file at once.
    std::ofstream table(options_.work / "memory.tsv");
    table << "board\tresident_kb\n";
    for (const MemoryReading& sample : samples) table << sample.board << "\t" << sample.residentKb << "\n";
  }
  // Memory grows while boards not seen before bring their content: the warm-up is a tenth of
  // the boards, at least five, and in a campaign on its own maps at least all of them.
  int warmUp = std::max(5, options_.boards / 10);
  if (options_.mode == "campaign" && options_.level == 0) warmUp = std::max(warmUp, kCampaignMaps + 5);
  const MemoryTrend trend = MemoryTrend::Of(samples, warmUp);
  if (!trend.enough) {
    std::printf("FAIL: soak: too few boards past the warm-up of %d to judge the memory by\n", trend.warmUp);
    // Too few readings is a failure, not a pass, because growth could not have been noticed.
    return 1;
  }
  std::printf("soak: %d %s boards in %.1f s; resident memory after board %d: %.1f MB, at the end: %.1f MB, growth "
              "%.1f MB (%.1f allowed), trend %.1f kB per board; peak %.1f MB\n",
              options_.boards, options_.mode.c_str(), seconds, trend.firstBoard, Megabytes(trend.beforeKb),
              Megabytes(trend.afterKb), trend.GrowthMegabytes(), options_.allowanceMegabytes, trend.kbPerBoard,
              Megabytes(peakKb));
  if (trend.GrowthMegabytes() > options_.allowanceMegabytes) {
    std::printf("FAIL: soak: the memory grew by %.1f MB past the warm-up (%.1f kB per board)\n", trend.GrowthMegabytes(),
                trend.kbPerBoard);
    failed = true;
  }
  // Earlier failures are only noted in `failed`, so one run can report a bad ending, a missing
  // summary and memory growth together.
  return failed ? 1 : 0;
}

}  // namespace reliability
