#pragma once
// The program's entry: parses the command line, builds the application for the chosen
// front-end, loads the start scene and runs frames until told to stop.
#include <functional>
#include <string>

namespace engine {

struct LaunchOptions {
  std::string programName = "socketjam";
  std::string startScene = "Scenes/Main";   // asset path of the scene file, without extension
  std::function<void()> registerComponents; // the game's component types, before any load
};

// Returns the process exit status: 0 on a clean run, 1 when the run failed, 2 on a bad
// command line.
int Launch(int argc, char** argv, const LaunchOptions& options);

}  // namespace engine
