#pragma once
// Plays out the gesture a finger just started on a headless app, a frame per event, as a
// front-end's frames would.
#include "engine/app/headless/HeadlessApp.h"
#include "game/autoplay/Finger.h"

namespace game_test {

inline void PlayGesture(engine::HeadlessApp& app, Finger& finger) {
  if (!finger.busy()) return;
  do {
    app.AdvanceFrame();
  } while (finger.Continue());
}

}  // namespace game_test
