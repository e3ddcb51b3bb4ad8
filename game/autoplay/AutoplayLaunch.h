#pragma once
// The game's side of the program's launch (engine/app/Launcher.h): the flag the game applies
// itself, and the built-in player that --autoplay hands the app to.
#include <string>

namespace engine {
class HeadlessApp;
struct CommandLine;
}  // namespace engine

// --level N: every board load uses map N (the game manager's testing map). Run once the
// start scene is loaded; empty, or what is wrong with the flag.
std::string ConfigureGame(engine::HeadlessApp& app, const engine::CommandLine& line);

// --autoplay N: plays the run, writes its JSON lines on stdout and any failure on stderr.
// Returns the exit status: 0 when every board went as planned, 1 otherwise.
int RunAutoplay(engine::HeadlessApp& app, const engine::CommandLine& line);
