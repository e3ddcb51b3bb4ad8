#pragma once
// The game's side of --script (engine/app/Launcher.h): reads the script whole before the game
// starts, and hands back the run, which plays it on the app, prints a one-line summary on
// stdout (or the failing line, "FILE:LINE: reason", on stderr) and returns the exit status:
// 0 when every line ran and every expectation held, 1 otherwise.
#include "engine/app/Launcher.h"

engine::LaunchOptions::ScriptRun LoadScriptRun(const engine::CommandLine& line, std::string* error);
