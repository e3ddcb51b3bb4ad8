#pragma once
// The program's entry: reads the command line (the engine's flags and the game's own), builds
// the chosen front-end (a window unless --headless), loads the start scene and runs frames until
// the run is over: a frame budget, a replay's length, the game's driver of the input (an input
// script, a built-in player) finishing, the game quitting, or the window closing.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/EngineFlags.h"

namespace engine {

class Application;
class FrameDriver;
class FrontEnd;
class InputRecorder;
class InputReplay;
class RunSchedule;
struct AppConfig;

// The game's part of one run, made from its command line before anything starts.
class GameRun {
 public:
  virtual ~GameRun() = default;
  // The game's flag that drives the input in this run ("--script"), or empty. Refused beside
  // --replay, which drives the input too.
  virtual std::string driverFlag() const { return {}; }
  // Reads whole what the game's flags name (an input script), still before the game starts.
  // Empty, or the error ("FILE:LINE: reason"): the program stops with exit status 2.
  virtual std::string Load() { return {}; }
  // The start scene is loaded and its first frame not yet run: applies the game's flags and,
  // when they ask for one, hands back the driver that plays the run. Empty, or what is wrong
  // with a flag: the program stops with exit status 2.
  virtual std::string Configure(Application& app, std::unique_ptr<FrameDriver>* driver) = 0;
};

struct LaunchOptions {
  std::string programName = "socketjam";
  std::string windowTitle = "Socket Jam";
  std::string dataFolderName = "socketjam";  // under the user's data folder (--data-dir)
  std::string startScene = "Scenes/Main";    // asset path of the scene file, without extension
  std::function<void()> registerComponents;  // the game's component types, before any load
  // Writes the game's whole state to a file at quit (--dump-state); false, with `error` set,
  // when it cannot. Without it --dump-state is refused.
  std::function<bool(Application&, const std::filesystem::path&, std::string* error)> dumpState;
  // The game's own flags, declared after the engine's.
  std::function<void(CommandLine&)> declareFlags;
  // Reads and checks the game's flags (against the engine's too) once the line is parsed;
  // null, with `error` set, when they cannot go together.
  std::function<std::unique_ptr<GameRun>(const CommandLine&, std::string* error)> prepare;
};

// The command line read and checked before anything starts.
struct LaunchPlan {
  CommandLine line;
  EngineFlags flags;
  std::unique_ptr<GameRun> game;         // null with --help, or for a program without a game part
  std::unique_ptr<InputReplay> replay;   // read whole (--replay)

  LaunchPlan();
  ~LaunchPlan();
  LaunchPlan(LaunchPlan&&) noexcept;
  LaunchPlan& operator=(LaunchPlan&&) noexcept;
};

// Every flag the program takes: the engine's, then the game's.
CommandLine DeclareFlags(const LaunchOptions& options);
// Parses `args` (without argv[0]) and checks the flags, then reads what they name (a replay, a
// script). Nothing, with `error` set (without the program's name), when the run cannot start.
std::optional<LaunchPlan> PlanLaunch(const std::vector<std::string>& args, const LaunchOptions& options,
                                     std::string* error);

// Returns the process exit status: 0 on a clean run, 1 when the run failed, 2 on a bad
// command line or when there is no display to open a window on. Each platform has its own
// (desktop/DesktopLaunch.cpp: headless or a window; web/WebLaunch.cpp: the page, where the
// browser runs the frames after it returns).
int Launch(int argc, char** argv, const LaunchOptions& options);

// The platform's front-end for a run with these settings and flags; null, with `error` saying
// why (it is printed after the program's name), when it cannot start.
using FrontEndMaker =
    std::function<std::unique_ptr<FrontEnd>(const AppConfig&, const EngineFlags&, std::string* error)>;

// One run from its start scene to its end: the front-end with its app, what drives or records
// the input, and the schedule of its frames. Launch plays it through; a front-end whose
// platform runs the frames itself (the browser) keeps it until the schedule is over.
class LaunchedRun {
 public:
  ~LaunchedRun();
  LaunchedRun(const LaunchedRun&) = delete;
  LaunchedRun& operator=(const LaunchedRun&) = delete;

  FrontEnd& frontEnd() { return *frontEnd_; }
  RunSchedule& schedule() { return *schedule_; }
  // The run is over: saves as at any quit, ends the recording, writes the state dump and the
  // screenshot the flags ask for, and returns the exit status.
  int Finish();
  // The game's state dump as of now (what --dump-state writes at quit); false, with `error`
  // set, when the program has none or it cannot be written.
  bool DumpState(const std::filesystem::path& file, std::string* error);

 private:
  friend std::unique_ptr<LaunchedRun> StartRun(int, char**, const LaunchOptions&, const FrontEndMaker&, int*);
  LaunchedRun();

  std::string programName_;
  std::function<bool(Application&, const std::filesystem::path&, std::string* error)> dumpState_;
  LaunchPlan plan_;
  // Declared after the front-end, so they let go of its app's input before it goes.
  std::unique_ptr<FrontEnd> frontEnd_;
  std::unique_ptr<InputReplay> replay_;
  std::unique_ptr<InputRecorder> recorder_;
  std::unique_ptr<FrameDriver> driver_;
  std::unique_ptr<RunSchedule> schedule_;
};

// Reads the command line, builds the front-end with `makeFrontEnd`, loads the start scene and
// readies the run's driver and schedule. Null, with `status` set to the exit status, when the
// program ends before any frame (--help, a bad flag, a missing scene).
std::unique_ptr<LaunchedRun> StartRun(int argc, char** argv, const LaunchOptions& options,
                                      const FrontEndMaker& makeFrontEnd, int* status);

}  // namespace engine
