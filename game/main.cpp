// Socket Jam: the game's program entry.
#include "engine/app/Launcher.h"

int main(int argc, char** argv) {
  engine::LaunchOptions options;
  options.programName = "socketjam";
  options.startScene = "Scenes/Main";
  return engine::Launch(argc, argv, options);
}
