#pragma once
// The shipped game in an offscreen window (SDL's offscreen driver, Mesa's llvmpipe), for tests
// that look at its pixels: frames run undrawn at the fixed frame step, an input script plays
// the game as a player would, and a frame is drawn and read back only when a test asks.
#include <memory>
#include <string>

#include "engine/app/desktop/DesktopFrontEnd.h"
#include "engine/base/Math.h"
#include "game/gallery/GalleryPicture.h"

class LookGame {
 public:
  // Null, with `why`, when no offscreen window opens here (no EGL) or the game does not start.
  static std::unique_ptr<LookGame> Start(const std::string& name, std::string* why, long level = 0);
  ~LookGame();

  engine::Application& app() { return frontEnd_->app(); }
  // Plays script lines (as --script reads them); empty, or the failing line's message.
  std::string Play(const std::string& lines);
  // The frame as the last one left the game, drawn and read back (top row first).
  GalleryPicture Frame();
  // Runs a frame no time long, so what a test changed shows with nothing else moved on.
  void Still();
  // Where the main camera shows a world point, in pixels (top left origin); z: its depth.
  engine::Vec3 OnScreen(engine::Vec3 world) const;

 private:
  LookGame() = default;
  std::unique_ptr<engine::DesktopFrontEnd> frontEnd_;
};
