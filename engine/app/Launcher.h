#pragma once
// The program's entry: parses the command line, builds the application for the chosen
// front-end, loads the start scene and runs frames until told to stop, or hands the app to
// the game's built-in player (--autoplay) or its input-script runner (--script).
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class Application;
class HeadlessApp;
struct CommandLine;

struct LaunchOptions {
  std::string programName = "socketjam";
  std::string startScene = "Scenes/Main";   // asset path of the scene file, without extension
  std::function<void()> registerComponents; // the game's component types, before any load
  // Writes the game's whole state to a file at quit (--dump-state); false, with `error` set,
  // when it cannot. Without it --dump-state is refused.
  std::function<bool(Application&, const std::filesystem::path&, std::string* error)> dumpState;
  // Run once the start scene is loaded, before its first frame: the game applies the flags
  // that are its own (--level). A non-empty result is a command-line error: printed, exit 2.
  std::function<std::string(HeadlessApp&, const CommandLine&)> configure;
  // The built-in player, run instead of the frame loop when --autoplay is given. It drives the
  // app itself and returns the exit status (0 when every board went as planned).
  std::function<int(HeadlessApp&, const CommandLine&)> autoplay;
  // An input script (--script FILE), read whole before the game starts: returns the run, which
  // drives the app itself and returns the exit status (0 when every line held), or nothing with
  // `error` set ("FILE:LINE: reason"; printed, exit 2).
  using ScriptRun = std::function<int(HeadlessApp&)>;
  std::function<ScriptRun(const CommandLine&, std::string* error)> loadScript;
};

// Returns the process exit status: 0 on a clean run, 1 when the run failed, 2 on a bad
// command line.
int Launch(int argc, char** argv, const LaunchOptions& options);

}  // namespace engine
