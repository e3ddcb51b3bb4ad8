#pragma once
// On the camera rig: the slow endless turn behind the main menu, and the return to rest.
#include "engine/scene/FieldRegistry.h"

class RotatorCamera : public engine::Component {
 public:
  SJ_COMPONENT(RotatorCamera);

  // Turns the rig through (0, 359, 0) over 30 s with flash easing, restarting forever.
  void MainMenuCamera();
  // Stops the turn and brings the rig back to (0, 0, 0) in 1 s, linear, by the shortest way.
  void PlayCamera();
};
