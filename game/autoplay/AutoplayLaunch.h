#pragma once
// The game's side of --autoplay: the driver that plays the run with the built-in player, writes
// its JSON lines on stdout and any failure on stderr ("autoplay: why"). Its exit status is 0
// when every board went as planned, 1 otherwise.
#include <memory>

#include "game/autoplay/AutoPlayer.h"

namespace engine {
class Application;
class FrameDriver;
}  // namespace engine

std::unique_ptr<engine::FrameDriver> MakeAutoplayDriver(engine::Application& app, const AutoplayOptions& options);
