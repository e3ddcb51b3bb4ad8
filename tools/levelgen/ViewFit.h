#pragma once
// Whether a point of a board shows on screen: the game's camera sits at (0, 9, -9) looking
// down 50 degrees at a portrait 1080 x 1920 display, with a vertical field of view of 60
// degrees on easy boards and 80 on normal and hard ones.
#include "tools/levelgen/StartGrid.h"

struct ScreenPoint {
  double x = 0;      // -1 at the left edge, 1 at the right
  double y = 0;      // -1 at the bottom, 1 at the top
  double depth = 0;  // distance in front of the camera
};

namespace view_fit {

double FieldOfView(int difficulty);
ScreenPoint Project(const GridPoint& world, int difficulty);
// In front of the camera and inside `margin` (1 = the screen's edge) on both axes.
bool Shows(const GridPoint& world, int difficulty, double margin);

}  // namespace view_fit
