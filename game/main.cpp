// Socket Jam: the game's program entry.
#include <string>
#include <vector>

#include "engine/app/Launcher.h"
#include "game/gallery/Gallery.h"
#include "game/launch/GameLaunch.h"

int main(int argc, char** argv) {
  // The gallery runs the game many times over, each run with a command line of its own.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (IsGalleryCommand(args)) return RunGallery(args);
  return engine::Launch(argc, argv, GameLaunchOptions());
}
