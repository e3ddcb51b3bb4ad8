#include "tests/reliability/MonkeyRun.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/SceneFile.h"
#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "game/core/GameComponents.h"
#include "game/inspect/StateDump.h"
#include "game/ui/UIManager.h"
#include "tests/reliability/ChildProcess.h"
#include "tests/reliability/Folders.h"
#include "tests/reliability/MonkeyPlayer.h"
#include "tests/reliability/RunOutput.h"
#include "tests/reliability/ScreenWatch.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kReplayLimitSeconds = 1800;

// A check point of a stretch: the dump the monkey took, the line that asks the replay for the
// same, and when.
struct CheckPoint {
  fs::path file;  // where the replay writes its dump
  json dump;      // what the monkey saw
  double seconds = 0;
  std::size_t line = 0;  // 1-based line of the script
};

// The first place two JSON values differ, as a JSON pointer, with both values there.
std::string FirstDifference(const json& a, const json& b, const std::string& at = "") {
  if (a.type() != b.type()) return at + ": " + a.dump() + " against " + b.dump();
  if (a.is_object()) {
    for (const auto& [key, value] : a.items()) {
      if (!b.contains(key)) return at + "/" + key + ": " + value.dump().substr(0, 120) + " against nothing";
      if (value != b[key]) return FirstDifference(value, b[key], at + "/" + key);
    }
    for (const auto& [key, value] : b.items()) {
      if (!a.contains(key)) return at + "/" + key + ": nothing against " + value.dump().substr(0, 120);
    }
  } else if (a.is_array()) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (a[i] != b[i]) return FirstDifference(a[i], b[i], at + "/" + std::to_string(i));
    }
    if (a.size() != b.size()) return at + ": " + std::to_string(a.size()) + " items against " + std::to_string(b.size());
  }
  return at + ": " + a.dump().substr(0, 120) + " against " + b.dump().substr(0, 120);
}

json ReadJson(const fs::path& file) { return json::parse(ReadText(file), nullptr, /*allow_exceptions=*/false); }

void Report(const std::string& where, const std::vector<std::string>& problems, bool& failed) {
  for (const std::string& problem : problems) std::printf("FAIL: %s: %s\n", where.c_str(), problem.c_str());
  if (!problems.empty()) failed = true;
}

}  // namespace

int MonkeyRun::Run() {
  const fs::path& work = options_.work;
  const fs::path playData = work / "play-data";
  const fs::path replayData = work / "replay-data";
  FreshFolder(work);
  FreshFolder(playData);
  FreshFolder(replayData);
  FreshFolder(work / "replay");

  engine::RegisterEngineComponents();
  RegisterGameComponents();
  // The game's own errors are findings too; the rest of its log stays quiet.
  std::vector<std::string> errors;
  engine::Log::SetEcho(false);
  engine::Log::SetSink([&errors](const engine::LogMessage& message) {
    if (message.level == engine::LogLevel::Error) errors.push_back(message.text);
  });

  ScreenWatch watch;
  ScreenWatch replayWatch;
  std::mt19937_64 seeds(options_.seed);
  std::map<std::string, long> tally;
  long played = 0;
  long checks = 0;
  int stretches = 0;
  int quits = 0;
  bool failed = false;
  const auto started = std::chrono::steady_clock::now();
  double replaySeconds = 0;

  while (played < options_.commands && !failed) {
    ++stretches;
    const std::uint64_t seed = seeds();
    const std::string name = "stretch-" + std::to_string(stretches);
    const fs::path script = work / (name + ".script");
    // The data as this stretch found it, so a failure can be played again from there.
    CopyFolder(playData, work / (name + "-data"));

    std::vector<std::string> lines = {
        "# Monkey stretch " + std::to_string(stretches) + " (seed " + std::to_string(seed) + "), on a copy of " +
        (work / (name + "-data")).string() + ":",
        "#   socketjam --headless --seed " + std::to_string(seed) + " --data-dir COPY --script " + script.string()};
    std::vector<CheckPoint> points;
    json atQuit;
    double quitSeconds = 0;
    {
      engine::AppConfig config;
      config.assetRoot = options_.assets;
      config.dataDir = playData;
      config.seeded = true;
      config.seed = seed;
      config.unheardAudio = true;
      engine::HeadlessApp app(config);
      std::string error;
      if (!engine::LoadSceneFile(options_.assets / "Scenes/Main.scene.json", app.scene(), app.assets().Resolver(),
                                 &error)) {
        std::printf("FAIL: the game cannot start: %s\n", error.c_str());
        return 1;
      }
      MonkeyPlayer monkey(app, seeds());
      monkey.OnEachFrame([&] {
        const UIManager* ui = UIManager::Instance();
        const std::vector<std::string> stuck = watch.Frame(ui && ui->RaycastShown(), app.clock().realTime());
        Report(script.string() + ":" + std::to_string(lines.size()), stuck, failed);
      });
      std::uniform_int_distribution<int> gap(5, 14);
      int untilCheck = gap(seeds);
      long inStretch = 0;
      while (played < options_.commands && inStretch < options_.stretch && !app.hasQuit() && !failed) {
        monkey.Step(lines);
        ++played;
        ++inStretch;
        if (--untilCheck > 0 || monkey.fingerDown() || app.hasQuit()) continue;
        untilCheck = gap(seeds);
        CheckPoint point;
        point.file = work / "replay" / (name + "-" + std::to_string(points.size() + 1) + ".json");
        lines.push_back("dump " + point.file.string());
        point.line = lines.size();
        point.dump = DumpGameState(app);
        point.seconds = app.clock().realTime();
        ++checks;
        std::vector<std::string> problems = watch.Check(point.dump, point.seconds);
        for (const std::string& text : errors) problems.push_back("the game logged an error: " + text);
        errors.clear();
        Report(script.string() + ":" + std::to_string(point.line), problems, failed);
        points.push_back(std::move(point));
      }
      if (app.hasQuit()) ++quits;
      // As the program does after a script: quit, then the state at quit.
      monkey.LiftFinger(lines);
      app.Quit();
      atQuit = DumpGameState(app);
      quitSeconds = app.clock().realTime();
      for (const auto& [kind, count] : monkey.tally()) tally[kind] += count;
    }
    std::vector<std::string> problems = watch.Check(atQuit, quitSeconds);
    for (const std::string& text : errors) problems.push_back("the game logged an error: " + text);
    errors.clear();
    Report(script.string() + ": at quit", problems, failed);
    watch.Restarted();
    {
      std::ofstream out(script);
      for (const std::string& line : lines) out << line << "\n";
    }
    if (options_.game.empty()) continue;

    // The built game plays the same script on its own copy of the data.
    const auto replayStarted = std::chrono::steady_clock::now();
    const fs::path quitDump = work / "replay" / (name + "-quit.json");
    ChildProcess::Options replay;
    replay.command = {options_.game.string(), "--headless", "--seed", std::to_string(seed), "--data-dir",
                      replayData.string(), "--assets", options_.assets.string(), "--script", script.string(),
                      "--dump-state", quitDump.string()};
    replay.stdoutFile = work / "replay-out.txt";
    replay.stderrFile = work / "replay-log.txt";
    std::string error;
    const ChildProcess::Ending ending = RunToEnd(replay, std::chrono::duration<double>(kReplayLimitSeconds), &error);
    replaySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - replayStarted).count();
    if (!(ending.exited && ending.status == 0)) {
      Report(script.string(), {"the built game " + ending.Describe() + "; its log ends:\n" + LogTail(replay.stderrFile, 10)},
             failed);
      continue;
    }
    for (const CheckPoint& point : points) {
      const json replayed = ReadJson(point.file);
      const std::string where = script.string() + ":" + std::to_string(point.line);
      if (replayed.is_discarded()) {
        Report(where, {"the built game wrote no dump here"}, failed);
        break;
      }
      Report(where + " (replayed)", replayWatch.Check(replayed, point.seconds), failed);
      if (replayed != point.dump) {
        Report(where, {"the built game's replay went another way: " + FirstDifference(point.dump, replayed)}, failed);
        break;
      }
      fs::remove(point.file);
    }
    const json replayedQuit = ReadJson(quitDump);
    Report(script.string() + ": at quit (replayed)", replayWatch.Check(replayedQuit, quitSeconds), failed);
    if (!failed && replayedQuit != atQuit) {
      Report(script.string() + ": at quit", {"the built game ended elsewhere: " + FirstDifference(atQuit, replayedQuit)},
             failed);
    }
    replayWatch.Restarted();
  }
  engine::Log::SetSink({});

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("monkey: %ld commands in %d stretches (%d left through the leave question), %ld checks, %s\n", played,
              stretches, quits, checks, failed ? "FAILED" : "every check held");
  std::printf("  %.1f s, of which the built game's replays %.1f s\n", seconds, replaySeconds);
  std::string states, screens, kinds;
  for (const auto& [state, count] : watch.statesSeen()) states += " " + state + " " + std::to_string(count) + ",";
  for (const std::string& screen : watch.screensSeen()) screens += " " + screen;
  for (const auto& [kind, count] : tally) kinds += " " + kind + " " + std::to_string(count) + ",";
  std::printf("  states seen (checks in each):%s\n  screens seen:%s\n  commands:%s\n", states.c_str(), screens.c_str(), kinds.c_str());
  if (watch.saved()) std::printf("  the player: %s\n", watch.saved()->Summary().c_str());
  for (const std::string& state : options_.mustReach) {
    if (!watch.statesSeen().contains(state)) {
      std::printf("FAIL: the monkey never reached %s\n", state.c_str());
      failed = true;
    }
  }
  return failed ? 1 : 0;
}

}  // namespace reliability
