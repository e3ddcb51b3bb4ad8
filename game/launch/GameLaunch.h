#pragma once
// What the game adds to the engine's launch (engine/app/Launcher.h): its components, its flags,
// its state dump, and the drivers its flags ask for: an input script (--script) or the
// built-in player (--autoplay), each run from the front-end's frames.
#include "engine/app/Launcher.h"

engine::LaunchOptions GameLaunchOptions();
