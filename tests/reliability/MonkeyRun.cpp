/*
 * Plays a random game in stretches inside this process, checks its state along the way, then has a
 * separate process repeat each stretch and compares the dumps. Run is the loop: Play fills a
 * Stretch with check points and a script, and Replay, unless no game program is given, feeds that
 * script to the child and holds its dumps against those points. Problems from both go through
 * Report, whose failed_ flag ends the loop and sets the exit code. Each side's data folder carries
 * over from stretch to stretch, so the stretches must be replayed in order, once each.
 */
#include "tests/reliability/MonkeyRun.h"

#include <cstdio>
#include <fstream>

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

namespace reliability {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Half an hour for the replay of one stretch, not for the whole run.
constexpr double kReplayLimitSeconds = 1800;

// The first place two JSON values differ, as a JSON pointer, with both values there.
std::string FirstDifference(const json& a, const json& b, const std::string& at = "") {
  if (a.type() != b.type()) return at + ": " + a.dump() + " against " + b.dump();
  if (a.is_object()) {
    for (const auto& [key, value] : a.items()) {
      if (!b.contains(key)) return at + "/" + key + ": " + value.dump().substr(0, 120) + " against nothing";
      // Only an unequal member is gone into, and the path grows on the way: {"p":[1,2]} and
      // {"p":[1,3]} give "/p/1: 2 against 3".
      if (value != b[key]) return FirstDifference(value, b[key], at + "/" + key);
    }
    // Every key of a is in b with an equal value by now, so only a key that b alone has can still
    // differ.
    for (const auto& [key, value] : b.items()) {
      if (!a.contains(key)) return at + "/" + key + ": nothing against " + value.dump().substr(0, 120);
    }
  } else if (a.is_array()) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (a[i] != b[i]) return FirstDifference(a[i], b[i], at + "/" + std::to_string(i));
    }
    // The items both have are equal here, so [1,2] and [1,2,3] end as "2 items against 3".
    if (a.size() != b.size()) return at + ": " + std::to_string(a.size()) + " items against " + std::to_string(b.size());
  }
  return at + ": " + a.dump().substr(0, 120) + " against " + b.dump().substr(0, 120);
}

// Text that does not parse gives a discarded value instead of an exception; Replay tests for it at
// each check point.
json ReadJson(const fs::path& file) { return json::parse(ReadText(file), nullptr, /*allow_exceptions=*/false); }

}  // namespace

// The seed is read from options_, not from the moved-from parameter; this works because options_
// is declared before seeds_.
MonkeyRun::MonkeyRun(MonkeyOptions options) : options_(std::move(options)), seeds_(options_.seed) {}

int MonkeyRun::Run() {
  // The work folder comes first, since the other three lie inside it.
  FreshFolder(options_.work);
  FreshFolder(options_.work / "play-data");
  FreshFolder(options_.work / "replay-data");
  FreshFolder(options_.work / "replay");
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  // The game's own errors are findings too; the rest of its log stays quiet.
  engine::Log::SetEcho(false);
  // The sink holds `this` and stays set for the whole loop, so it also catches errors logged while
  // a game starts or is torn down. It is taken off again before Run returns.
  engine::Log::SetSink([this](const engine::LogMessage& message) {
    if (message.level == engine::LogLevel::Error) errors_.push_back(message.text);
  });

  const auto started = Clock::now();
  while (played_ < options_.commands && !failed_) {
    Stretch stretch;
    stretch.number = ++stretches_;
    // All randomness comes from seeds_, in a fixed order: the stretch's seed, the monkey's seed,
    // then the gaps between checks. An added or dropped draw changes everything played after it.
    stretch.seed = seeds_();
    stretch.script = options_.work / ("stretch-" + std::to_string(stretch.number) + ".script");
    // False means the game did not start; Report has set failed_ by then, so the run still returns
    // 1.
    if (!Play(stretch)) break;
    if (!options_.game.empty()) Replay(stretch);
  }
  engine::Log::SetSink({});
  PrintSummary(Clock::now() - started);
  return failed_ ? 1 : 0;
}

bool MonkeyRun::Play(Stretch& stretch) {
  const std::string name = stretch.script.stem().string();
  // The data as this stretch found it, so a failure can be played again from there.
  const fs::path startData = options_.work / (name + "-data");
  // Copied before the game opens the folder, because playing changes it.
  CopyFolder(options_.work / "play-data", startData);
  std::vector<std::string> lines = {
      "# Monkey stretch " + std::to_string(stretch.number) + " (seed " + std::to_string(stretch.seed) +
          "), on a copy of " + startData.string() + ":",
      "#   socketjam --headless --seed " + std::to_string(stretch.seed) + " --data-dir COPY --script " +
          stretch.script.string()};
  {
    engine::AppConfig config;
    config.assetRoot = options_.assets;
    config.dataDir = options_.work / "play-data";
    config.seeded = true;
    config.seed = stretch.seed;
    config.unheardAudio = true;
    engine::HeadlessApp app(config);
    std::string error;
    if (!engine::LoadSceneFile(options_.assets / "Scenes/Main.scene.json", app.scene(), app.assets().Resolver(), &error)) {
      Report("the game", {"it cannot start: " + error});
      return false;
    }
    MonkeyPlayer monkey(app, seeds_());
    // The callback refers to locals of this block and of Play. The monkey is declared after the
    // app, so it is gone before anything the callback uses.
    monkey.OnEachFrame([&] {
      const UIManager* ui = UIManager::Instance();
      // The monkey writes a line before it runs that line's frames, so the size of `lines` is the
      // number of the line being played.
      Report(stretch.script.string() + ":" + std::to_string(lines.size()),
             watch_.Frame(ui && ui->RaycastShown(), app.clock().realTime()));
    });
    std::uniform_int_distribution<int> gap(5, 14);
    int untilCheck = gap(seeds_);
    // played_ counts over the whole run and inStretch over this one: 3000 commands in stretches of
    // 2000 make one of 2000 and one of 1000, if the monkey never quits.
    for (long inStretch = 0; played_ < options_.commands && inStretch < options_.stretch && !app.hasQuit() && !failed_;
         ++inStretch) {
      monkey.Step(lines);
      ++played_;
      // The countdown goes on below zero while a finger is held, so a check that falls due in a
      // drag comes after the first command that leaves the finger up. With a gap of 5 and a drag
      // held over commands 5 and 6, it comes after command 7 if that releases it.
      if (--untilCheck > 0 || monkey.fingerDown() || app.hasQuit()) continue;
      untilCheck = gap(seeds_);
      CheckPoint point;
      point.file = options_.work / "replay" / (name + "-" + std::to_string(stretch.points.size() + 1) + ".json");
      lines.push_back("dump " + point.file.string());
      // Taken after the push, so it is the 1-based number of the dump line itself, the two heading
      // lines included.
      point.line = lines.size();
      point.dump = DumpGameState(app);
      point.seconds = app.clock().realTime();
      ++checks_;
      Report(stretch.script.string() + ":" + std::to_string(point.line), WithErrors(watch_.Check(point.dump, point.seconds)));
      stretch.points.push_back(std::move(point));
    }
    // Counted before the Quit below, so that only stretches the monkey ended itself are included.
    if (app.hasQuit()) ++quits_;
    // As the program does after a script: quit, then the state at quit.
    monkey.LiftFinger(lines);
    app.Quit();
    stretch.atQuit = DumpGameState(app);
    stretch.quitSeconds = app.clock().realTime();
    for (const auto& [kind, count] : monkey.tally()) tally_[kind] += count;
  }
  // The game object is destroyed by now, so errors logged during its teardown are reported here
  // too.
  Report(stretch.script.string() + ": at quit", WithErrors(watch_.Check(stretch.atQuit, stretch.quitSeconds)));
  watch_.Restarted();
  // Written after a failed check as well, so the failing stretch can be replayed. The stream
  // closes when Play returns, before the child reads the script.
  std::ofstream out(stretch.script);
  for (const std::string& line : lines) out << line << "\n";
  return true;
}

void MonkeyRun::Replay(const Stretch& stretch) {
  const auto started = Clock::now();
  const std::string script = stretch.script.string();
  const fs::path quitDump = options_.work / "replay" / (stretch.script.stem().string() + "-quit.json");
  ChildProcess::Options replay;
  replay.command = {options_.game.string(), "--headless", "--seed", std::to_string(stretch.seed), "--data-dir",
                    (options_.work / "replay-data").string(), "--assets", options_.assets.string(), "--script", script,
                    "--dump-state", quitDump.string()};
  replay.stdoutFile = options_.work / "replay-out.txt";
  replay.stderrFile = options_.work / "replay-log.txt";
  std::string error;
  const ChildProcess::Ending ending = RunToEnd(replay, std::chrono::duration<double>(kReplayLimitSeconds), &error);
  replaying_ += Clock::now() - started;
  // Anything but a normal exit with status 0 fails the stretch, and its dumps are not looked at.
  if (!(ending.exited && ending.status == 0)) {
    Report(script, {"the built game " + ending.Describe() + "; its log ends:\n" + LogTail(replay.stderrFile, 10)});
    return;
  }
  for (const CheckPoint& point : stretch.points) {
    const json replayed = ReadJson(point.file);
    const std::string where = script + ":" + std::to_string(point.line);
    if (replayed.is_discarded()) {
      Report(where, {"the built game wrote no dump here"});
      return;
    }
    // The replay is at the same script line, so the monkey's clock time serves for its dump too. A
    // problem here does not stop the comparison that follows.
    Report(where + " (replayed)", replayWatch_.Check(replayed, point.seconds));
    if (replayed != point.dump) {
      Report(where, {"the built game's replay went another way: " + FirstDifference(point.dump, replayed)});
      // Once the two games have parted, later dumps would mostly repeat the same difference, so
      // the first one ends the replay.
      return;
    }
    // A dump that matched is dropped; one that differs stays on disk to be looked at.
    fs::remove(point.file);
  }
  const json replayedQuit = ReadJson(quitDump);
  Report(script + ": at quit (replayed)", replayWatch_.Check(replayedQuit, stretch.quitSeconds));
  if (replayedQuit != stretch.atQuit) {
    Report(script + ": at quit", {"the built game ended elsewhere: " + FirstDifference(stretch.atQuit, replayedQuit)});
  }
  replayWatch_.Restarted();
}

void MonkeyRun::Report(const std::string& where, const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) std::printf("FAIL: %s: %s\n", where.c_str(), problem.c_str());
  // An empty list changes nothing, so callers can pass on the result of a check as it is.
  if (!problems.empty()) failed_ = true;
}

std::vector<std::string> MonkeyRun::WithErrors(std::vector<std::string> problems) {
  for (const std::string& text : errors_) problems.push_back("the game logged an error: " + text);
  // Cleared so that each logged error is reported once, at the first check after it.
  errors_.clear();
  return problems;
}

void MonkeyRun::PrintSummary(std::chrono::duration<double> took) {
  std::printf("monkey: %ld commands in %d stretches (%d left through the leave question), %ld checks, %s\n", played_,
              stretches_, quits_, checks_, failed_ ? "FAILED" : "every check held");
  std::printf("  %.1f s, of which the built game's replays %.1f s\n", took.count(), replaying_.count());
  std::string states, screens, kinds;
  for (const auto& [state, count] : watch_.statesSeen()) states += " " + state + " " + std::to_string(count) + ",";
  for (const std::string& screen : watch_.screensSeen()) screens += " " + screen;
  for (const auto& [kind, count] : tally_) kinds += " " + kind + " " + std::to_string(count) + ",";
  std::printf("  states seen (checks in each):%s\n  screens seen:%s\n  commands:%s\n", states.c_str(), screens.c_str(),
              kinds.c_str());
  if (watch_.saved()) std::printf("  the player: %s\n", watch_.saved()->Summary().c_str());
  // This runs before Run reads failed_, so a state that was not reached makes the run return 1
  // even when the checks held. Only the monkey's own dumps count, not the replay's.
  for (const std::string& state : options_.mustReach) {
    if (!watch_.statesSeen().contains(state)) {
      std::printf("FAIL: the monkey never reached %s\n", state.c_str());
      failed_ = true;
    }
  }
}

}  // namespace reliability
