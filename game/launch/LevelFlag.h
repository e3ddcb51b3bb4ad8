#pragma once
// --level N: every board load uses map N (the game manager's testing map).
#include <string>

namespace engine {
class Application;
}  // namespace engine

// Run once the start scene is loaded, before its first frame; empty, or what is wrong with the
// flag (a map that does not exist or is not in the assets, no game manager to hand it to).
std::string ApplyLevelFlag(engine::Application& app, long map);
