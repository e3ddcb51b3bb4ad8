/*
 * Projects board points through a pinhole camera, dividing by depth and by the view's half size so
 * that the screen's edges land at -1 and 1.
 */
#include "tools/levelgen/ViewFit.h"

#include <cmath>

namespace view_fit {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPitch = 50.0 * kPi / 180.0;
constexpr double kAspect = 1080.0 / 1920.0;
constexpr GridPoint kCamera{0, 9, -9};

}  // namespace

double FieldOfView(int difficulty) { return difficulty == 0 ? 60.0 : 80.0; }

ScreenPoint Project(const GridPoint& world, int difficulty) {
  const double dx = world.x - kCamera.x;
  const double dy = world.y - kCamera.y;
  const double dz = world.z - kCamera.z;
  // Pitching down by kPitch: forward (0, -sin, cos), up (0, cos, sin), right (1, 0, 0).
  const double depth = -dy * std::sin(kPitch) + dz * std::cos(kPitch);
  const double up = dy * std::cos(kPitch) + dz * std::sin(kPitch);
  // Degrees times pi / 360 is half the angle in radians: 60 degrees gives tan 30, about 0.577.
  const double halfHeight = std::tan(FieldOfView(difficulty) * kPi / 360.0);
  // Dividing by a depth of zero or less would fail or mirror the point; Shows refuses such a
  // depth.
  if (depth <= 0) return {0, 0, depth};
  return {dx / (depth * halfHeight * kAspect), up / (depth * halfHeight), depth};
}

bool Shows(const GridPoint& world, int difficulty, double margin) {
  const ScreenPoint screen = Project(world, difficulty);
  return screen.depth > 0 && std::abs(screen.x) <= margin && std::abs(screen.y) <= margin;
}

}  // namespace view_fit
