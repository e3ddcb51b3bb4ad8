#pragma once
// A perspective camera. Conventions, shared by everything that draws or picks:
//   - it looks along its transform's local +z, with local +y up and local +x to the right of
//     the screen (a scene camera at rotation [50, 0, 0] looks forwards and down at the board);
//     so view space is x right, y up, z forwards (left-handed), and the view matrix is the
//     inverse of the camera's position and rotation (its scale is ignored);
//   - the projection maps view depth [near, far] to clip-space z/w in [-1, 1] (GL style);
//   - screen points are in pixels of Display::Main(), origin top-left, y down, and their z is
//     the "screen depth": the distance in front of the camera along its view axis (view z).
// ScreenToWorldPoint and WorldToScreenPoint are exact inverses for points in front of the
// camera, which is what dragging a plug at a constant depth relies on.
#include "engine/base/Math.h"
#include "engine/base/Ray.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

class Scene;

class Camera : public Component {
 public:
  SJ_COMPONENT(Camera);

  float fieldOfView = 60;  // vertical, degrees
  // 0: the field of view is vertical on every screen. Above 0 (a width over height, such as
  // 0.5625 for 9:16): on a screen narrower than that, the vertical field widens so the view
  // keeps the width it has at that shape, and a tall phone shows more above and below instead
  // of cutting off the sides.
  float keepWidthBelowAspect = 0;
  float nearClip = 0.1f;
  float farClip = 100;
  Color clearColor{0.1f, 0.1f, 0.12f, 1};
  // 0: the background is the flat clear colour. Above 0 it is a soft backdrop made from it:
  // lighter towards the top, shaded by about this share towards the bottom and the corners.
  float backdropShade = 0;
  int cullingMask = -1;  // bit n draws layer n; 0 draws nothing
  bool isMain = false;

  // The first active, enabled camera marked isMain in Scene::Current(), else the first active,
  // enabled one; null when there is none.
  static Camera* Main();
  // The same rule in `scene`.
  static Camera* MainOf(const Scene& scene);

  bool SeesLayer(int layer) const;
  // Width over height of the main display.
  float aspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  // For a screen `screenAspect` wide per unit of height.
  Mat4 ProjectionMatrix(float screenAspect) const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

  // `screen` is (x px, y px, depth); the world point at that depth under that pixel.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // (x px, y px, depth). A point behind the camera has depth <= 0, and its x, y mean nothing.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // From the near plane under the pixel, away from the camera.
  Ray ScreenPointToRay(Vec2 screen) const;
};

}  // namespace engine
