#pragma once
// The game's side of --script: the driver that plays a script read whole before the game
// started, and reports as the program does: a one-line summary on stdout, or the failing line
// ("FILE:LINE: reason") on stderr. Its exit status is 0 when every line ran and every
// expectation held, 1 otherwise.
#include <memory>

#include "game/script/Script.h"

namespace engine {
class Application;
class FrameDriver;
}  // namespace engine

std::unique_ptr<engine::FrameDriver> MakeScriptDriver(engine::Application& app, std::shared_ptr<const Script> script);
