// Socket Jam: the game's program entry.
#include "engine/app/Launcher.h"
#include "game/autoplay/AutoplayLaunch.h"
#include "game/core/GameComponents.h"
#include "game/inspect/StateDump.h"
#include "game/script/ScriptLaunch.h"

int main(int argc, char** argv) {
  engine::LaunchOptions options;
  options.programName = "socketjam";
  options.startScene = "Scenes/Main";
  options.registerComponents = RegisterGameComponents;
  options.dumpState = WriteGameState;
  options.configure = ConfigureGame;
  options.autoplay = RunAutoplay;
  options.loadScript = LoadScriptRun;
  return engine::Launch(argc, argv, options);
}
