/*
 * Swaps the rig between two tweens on the shared tweener, an endless turn and a short return to
 * rest; GameManager starts the return with each game.
 */
#include "game/core/RotatorCamera.h"

#include "engine/tween/Tweener.h"

namespace {

constexpr float kMenuTurnSeconds = 30.0f;
constexpr float kReturnSeconds = 1.0f;

}  // namespace

SJ_REGISTER_COMPONENT(RotatorCamera, "RotatorCamera") {
  fields.Operation("MainMenuCamera", &RotatorCamera::MainMenuCamera)
      .Operation("PlayCamera", &RotatorCamera::PlayCamera);
}

void RotatorCamera::MainMenuCamera() {
  // Through the whole turn, not the 1° short way back to 359°, starting over every loop.
  engine::Tweener::Main()
      .Rotate(transform(), {0, 359, 0}, kMenuTurnSeconds, engine::RotateMode::FullTurn)
      .SetEase(engine::Ease::Flash)
      .SetLoops(-1, engine::LoopType::Restart);
}

void RotatorCamera::PlayCamera() {
  // The turn loops forever, so it has to be stopped before the return starts.
  engine::Tweener::Main().Kill(&transform());
  // From 270° this goes 90° onward, not 270° back.
  engine::Tweener::Main()
      .Rotate(transform(), {0, 0, 0}, kReturnSeconds, engine::RotateMode::Shortest)
      .SetEase(engine::Ease::Linear);
}
