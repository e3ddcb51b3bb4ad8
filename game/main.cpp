// Socket Jam: the game's program entry.
#include "engine/app/Launcher.h"
#include "game/launch/GameLaunch.h"

int main(int argc, char** argv) { return engine::Launch(argc, argv, GameLaunchOptions()); }
