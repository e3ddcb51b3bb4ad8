/*
 * Turns the camera's transform and lens fields into view and projection matrices, and converts
 * between display pixels and world points. Both conversions take the projection's scale and the
 * main display's size afresh on each call, and carry view depth in z, so a point can go one way
 * and back as long as neither the camera nor the display changes in between.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Display.h"
#include "engine/scene/Scene.h"

namespace engine {

SJ_REGISTER_COMPONENT(Camera, "Camera") {
  fields.Add("fieldOfView", &Camera::fieldOfView)
      .Add("keepWidthBelowAspect", &Camera::keepWidthBelowAspect)
      .Add("nearClip", &Camera::nearClip)
      .Add("farClip", &Camera::farClip)
      .Add("clearColor", &Camera::clearColor)
      .Add("backdropShade", &Camera::backdropShade)
      .Add("cullingMask", &Camera::cullingMask)
      .Add("isMain", &Camera::isMain);
}

Camera* Camera::Main() {
  Scene* scene = Scene::Current();
  return scene ? MainOf(*scene) : nullptr;
}

Camera* Camera::MainOf(const Scene& scene) {
  Camera* marked = nullptr;
  Camera* fallback = nullptr;
  scene.ForEachObjectOfType<Camera>([&](Camera* camera) {
    // This return ends only the callback, not the walk: once a marked camera is found, the
    // remaining ones are passed over, so the first marked one wins.
    if (marked || !camera->isActiveAndEnabled()) return;
    if (camera->isMain) marked = camera;
    if (!fallback) fallback = camera;
  });
  return marked ? marked : fallback;
}

bool Camera::SeesLayer(int layer) const {
  // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers are
  // refused first.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<unsigned>(cullingMask) >> static_cast<unsigned>(layer)) & 1u;
}

float Camera::aspect() const {
  const Display& display = Display::Main();
  return static_cast<float>(display.width()) / static_cast<float>(std::max(1, display.height()));
}

Mat4 Camera::viewMatrix() const {
  // The camera's own axes are the view axes, so the view is its rigid placement inverted.
  const Mat4 placement = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(placement);
}

Mat4 Camera::projectionMatrix() const { return ProjectionMatrix(aspect()); }

Mat4 Camera::ProjectionMatrix(float screenAspect) const {
  float fov = glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f));
  if (keepWidthBelowAspect > 0 && screenAspect > 0 && screenAspect < keepWidthBelowAspect) {
    // The half-width tan(fov / 2) * aspect stays as it is at keepWidthBelowAspect.
    const float halfHeight = std::tan(fov / 2) * keepWidthBelowAspect / screenAspect;
    // With a field of 60, keepWidthBelowAspect 0.5625 and a screen of 0.45, halfHeight is 0.577 *
    // 0.5625 / 0.45 = 0.722, which widens the field to about 71.6 degrees. The cap keeps very
    // narrow screens short of 180, where the tangent has no finite value.
    fov = std::min(2 * std::atan(halfHeight), glm::radians(179.0f));
  }
  const float nearZ = std::max(1e-5f, nearClip);
  // Far must lie beyond near, since the projection divides by their difference.
  const float farZ = std::max(nearZ * 1.0001f, farClip);
  return glm::perspectiveLH_NO(fov, screenAspect, nearZ, farZ);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Display& display = Display::Main();
  const Mat4 projection = projectionMatrix();
  const float ndcX = 2.0f * screen.x / static_cast<float>(display.width()) - 1.0f;
  // Flipped because pixel rows run down while clip y runs up: row 0 gives 1, the bottom edge gives
  // -1.
  const float ndcY = 1.0f - 2.0f * screen.y / static_cast<float>(display.height());
  // Clip x = P[0][0] * view x and clip w = view z; undo both at the given depth.
  const Vec3 view(ndcX * screen.z / projection[0][0], ndcY * screen.z / projection[1][1], screen.z);
  return transform().position() + transform().rotation() * view;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Display& display = Display::Main();
  const Mat4 projection = projectionMatrix();
  const Vec3 view = glm::inverse(transform().rotation()) * (world - transform().position());
  // Points on the camera plane have no screen position; keep the division finite.
  const float depth = std::abs(view.z) > 1e-12f ? view.z : 1e-12f;
  // Forward projection, the reverse of the steps in ScreenToWorldPoint. The result carries view.z
  // rather than the adjusted depth, so its sign still tells a caller which side of the camera the
  // point is on.
  const float ndcX = projection[0][0] * view.x / depth;
  const float ndcY = projection[1][1] * view.y / depth;
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(display.width()),
          (1.0f - ndcY) * 0.5f * static_cast<float>(display.height()), view.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  // The same floor on the near distance as in ProjectionMatrix. It keeps the point in front of the
  // camera's position, so there is an offset to normalize.
  const Vec3 onNear = ScreenToWorldPoint({screen.x, screen.y, std::max(1e-5f, nearClip)});
  return Ray{onNear, glm::normalize(onNear - transform().position())};
}

}  // namespace engine
