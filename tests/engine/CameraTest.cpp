/*
 * Checks how a Camera turns world points into screen pixels with a depth and back, how it builds
 * rays and projection matrices, which layers it sees and which camera counts as the main one, and
 * how camera and light fields load from template text. The fixture installs one Display and one
 * Scene as globals before each of its tests and clears them afterwards. Most geometric checks
 * build a point from the camera's own position and axes, project it, and compare the pixels with
 * values worked out by hand. Screen points carry the distance along the view axis in z, so a
 * projected point can be fed straight back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/asset/TemplateReader.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Floats, so that Width / 2 in the expectations needs no cast; only SetSize, which takes whole
// pixels, converts them.
constexpr float Width = 1080, Height = 1920;

// A portrait screen and a camera placed the way the main scene places it: behind the board and
// above it, pitched down.
class CameraTest : public ::testing::Test {
 protected:
  // The display and scene are put in place before the camera is created, so it has a screen to
  // measure and Camera::Main() has a scene to search. The positive 50 degree pitch tips the view
  // down: forward becomes about (0, -0.77, 0.64).
  void SetUp() override {
    display_.SetSize(static_cast<int>(Width), static_cast<int>(Height));
    Display::SetMain(&display_);
    Scene::SetCurrent(&scene_);
    camera_ = scene_.CreateObject("Main Camera")->AddComponent<Camera>();
    camera_->transform().SetPosition({0, 9, -9});
    camera_->transform().SetEulerAngles({50, 0, 0});
  }
  // Runs before the fixture's members are destroyed, so neither global is left pointing at a dead
  // Display or Scene for the next test.
  void TearDown() override {
    Scene::SetCurrent(nullptr);
    Display::SetMain(nullptr);
  }

  // The camera's local axes in world space, with +z as forward. They are worked out afresh on each
  // call, so a test may turn the camera halfway through and still get the current axes.
  Vec3 forward() const { return camera_->transform().rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return camera_->transform().rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return camera_->transform().rotation() * Vec3(0, 1, 0); }

  Display display_;
  Scene scene_;
  Camera* camera_ = nullptr;
};

// Compares each component by itself under one tolerance. For a screen point that tolerance
// therefore means pixels in x and y but world units in z.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& where) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << where;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << where;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << where;
}

TEST_F(CameraTest, ScreenToWorldToScreenRoundTripsAtEveryDepth) {
  // The list holds the centre, two opposite corners and a pixel between whole positions, so both
  // the flip of y and fractional pixels are covered.
  const std::vector<Vec2> pixels = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1800}, {1000, 50}, {333.5f, 1201.25f}};
  const std::vector<float> depths = {0.5f, 3, 12.7f, 80};
  for (const Vec2 pixel : pixels) {
    for (const float depth : depths) {
      const Vec3 world = camera_->ScreenToWorldPoint({pixel.x, pixel.y, depth});
      const Vec3 back = camera_->WorldToScreenPoint(world);
      ExpectNear(back, {pixel.x, pixel.y, depth}, 0.02f,
                 "pixel " + std::to_string(pixel.x) + "," + std::to_string(pixel.y) + " depth " + std::to_string(depth));
    }
  }
}

TEST_F(CameraTest, DraggingAtAPointsOwnDepthKeepsThePoint) {
  // What a plug drag does each frame: read the plug's depth, put it back under the same pixel.
  const std::vector<Vec3> plugs = {{0, 0, 0}, {1.5f, 0.2f, -0.7f}, {-2, 0, 2}, {3, 1, 4}, {-0.25f, 0.1f, -3}};
  for (const Vec3 plug : plugs) {
    // The depth is measured along the view axis, not as the straight distance. For the plug at the
    // origin the offset (0, -9, 9) gives 9 * 0.766 + 9 * 0.643, about 12.68, and
    // ScreenToWorldPoint needs that same measure to land on the plug again.
    const Vec3 screen = camera_->WorldToScreenPoint(plug);
    EXPECT_GT(screen.z, 0);
    ExpectNear(camera_->ScreenToWorldPoint(screen), plug, 1e-4f, "plug at x " + std::to_string(plug.x));
  }
}

TEST_F(CameraTest, APointStraightAheadIsAtTheScreenCentre) {
  // Yaw and roll are included because a point on the view axis must stay at the centre however the
  // camera is turned. A mistake in the order of rotations would stay hidden with pitch alone.
  const std::vector<Vec3> rotations = {{50, 0, 0}, {0, 0, 0}, {10, 135, 0}, {-30, 270, 15}};
  for (const Vec3 euler : rotations) {
    camera_->transform().SetEulerAngles(euler);
    for (const float distance : {0.3f, 4.0f, 50.0f}) {
      const Vec3 screen = camera_->WorldToScreenPoint(camera_->transform().position() + forward() * distance);
      ExpectNear(screen, {Width / 2, Height / 2, distance}, 0.01f, "yaw " + std::to_string(euler.y));
    }
  }
}

TEST_F(CameraTest, LocalRightIsScreenRightAndLocalUpIsScreenUp) {
  // Both offset points keep this point's depth of 5, since right and up are perpendicular to
  // forward. One screen coordinate must move by more than a pixel while the other stays at the
  // centre.
  const Vec3 ahead = camera_->transform().position() + forward() * 5.0f;
  const Vec3 toRight = camera_->WorldToScreenPoint(ahead + right());
  const Vec3 toUp = camera_->WorldToScreenPoint(ahead + up());
  EXPECT_GT(toRight.x, Width / 2 + 1);
  EXPECT_NEAR(toRight.y, Height / 2, 1e-3f);
  EXPECT_LT(toUp.y, Height / 2 - 1);  // y grows downwards on screen
  EXPECT_NEAR(toUp.x, Width / 2, 1e-3f);
  // The scene camera looks down at the board's centre from behind: the origin is below the
  // screen's middle and the far edge of the board above it.
  EXPECT_GT(camera_->WorldToScreenPoint({0, 0, -2}).y, camera_->WorldToScreenPoint({0, 0, 2}).y);
}

TEST_F(CameraTest, ScreenDepthIsTheDistanceAlongTheViewAxis) {
  // The point is sqrt(25 + 4 + 1), about 5.48, from the camera in a straight line, yet its depth
  // must be 5: the sideways and upward parts add nothing.
  const Vec3 point = camera_->transform().position() + forward() * 5.0f + right() * 2.0f + up() * 1.0f;
  EXPECT_NEAR(camera_->WorldToScreenPoint(point).z, 5.0f, 1e-4f);
  const Vec3 behind = camera_->transform().position() - forward() * 2.0f;
  // A point behind the camera keeps a negative depth, so callers can tell it from a visible one by
  // the sign of z.
  EXPECT_NEAR(camera_->WorldToScreenPoint(behind).z, -2.0f, 1e-4f);
}

TEST_F(CameraTest, NarrowingTheFieldOfViewMagnifies) {
  const Vec3 point = camera_->transform().position() + forward() * 10.0f + up() * 1.0f;
  camera_->fieldOfView = 60;
  // Subtracted from the centre because y grows downwards, which makes the offset of a point above
  // the axis positive. It is 960 * (1 / 10) / tan(30 degrees), about 166 pixels, and grows to
  // about 358 at a field of view of 30.
  const float wide = Height / 2 - camera_->WorldToScreenPoint(point).y;
  // Element [1][1] is the vertical scale, 1 / tan(fov / 2): about 1.73 at 60 degrees and 3.73 at
  // 30.
  const float wideScale = camera_->projectionMatrix()[1][1];
  camera_->fieldOfView = 30;
  const float narrow = Height / 2 - camera_->WorldToScreenPoint(point).y;
  EXPECT_NEAR(narrow / wide, std::tan(glm::radians(30.0f)) / std::tan(glm::radians(15.0f)), 1e-3f);
  EXPECT_NEAR(camera_->projectionMatrix()[1][1], 1.0f / std::tan(glm::radians(15.0f)), 1e-4f);
  EXPECT_GT(camera_->projectionMatrix()[1][1], wideScale);
  // The vertical field of view is the whole screen height at any depth.
  const Vec3 top = camera_->ScreenToWorldPoint({Width / 2, 0, 10});
  // Undoing the camera's rotation gives the offset in its own axes, where atan2(y, z) is the angle
  // above the view axis. The top row must lie at half the field of view, 15 of the 30 degrees.
  const Vec3 view = glm::inverse(camera_->transform().rotation()) * (top - camera_->transform().position());
  EXPECT_NEAR(glm::degrees(std::atan2(view.y, view.z)), 15.0f, 1e-3f);
}

TEST_F(CameraTest, TheScreenShapeSetsTheAspect) {
  const Vec3 point = camera_->transform().position() + forward() * 10.0f + right() * 1.0f;
  // The offset in pixels follows the screen's height, not its width, so on the 1080 high screen it
  // must shrink by 1080 / 1920 = 0.5625.
  const float portrait = camera_->WorldToScreenPoint(point).x - Width / 2;
  display_.SetSize(1920, 1080);
  EXPECT_NEAR(camera_->aspect(), 1920.0f / 1080.0f, 1e-6f);
  const Vec3 screen = camera_->WorldToScreenPoint(point);
  // Same vertical field of view, so one world unit covers the same pixels on either screen.
  EXPECT_NEAR(screen.x - 1920.0f / 2, portrait * 1080.0f / 1920.0f, 1e-2f);
  EXPECT_NEAR(screen.y, 1080.0f / 2, 1e-3f);
}

TEST_F(CameraTest, ARayThroughAPointsPixelHitsThePoint) {
  const std::vector<Vec3> targets = {{0, 0, 0}, {2, 0.5f, 1}, {-3, 0, -2}, {0.4f, 2, 5}};
  for (const Vec3 target : targets) {
    const Vec3 screen = camera_->WorldToScreenPoint(target);
    const Ray ray = camera_->ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // With a unit direction this dot product is the distance along the ray to the spot nearest the
    // target. If the ray missed, PointAt would return that nearest spot and the comparison would
    // fail.
    const float along = glm::dot(target - ray.origin, ray.direction);
    EXPECT_GT(along, 0);
    ExpectNear(ray.PointAt(along), target, 1e-3f, "target x " + std::to_string(target.x));
    // It starts on the near plane.
    EXPECT_NEAR(camera_->WorldToScreenPoint(ray.origin).z, camera_->nearClip, 1e-5f);
  }
}

TEST_F(CameraTest, TheProjectionSendsNearAndFarToTheDepthRangeEnds) {
  camera_->nearClip = 0.5f;
  camera_->farClip = 40;
  // Taken after both clip distances are set, because this local copy does not follow later changes
  // to the camera.
  const Mat4 viewProjection = camera_->viewProjectionMatrix();
  // Divides by w to get from clip space to normalised depth, which runs from -1 to 1 as in OpenGL.
  const auto ndcDepth = [&](float distance) {
    const Vec4 clip = viewProjection * Vec4(camera_->transform().position() + forward() * distance, 1);
    return clip.z / clip.w;
  };
  EXPECT_NEAR(ndcDepth(0.5f), -1.0f, 1e-4f);
  EXPECT_NEAR(ndcDepth(40), 1.0f, 1e-4f);
  // Depth must grow with distance, though not evenly: with these clip distances 3 maps to about
  // 0.69 and 20 to about 0.97.
  EXPECT_LT(ndcDepth(3), ndcDepth(20));
  // The matrices agree with WorldToScreenPoint.
  const Vec3 point{1, 0.3f, 2};
  const Vec4 clip = viewProjection * Vec4(point, 1);
  const Vec3 screen = camera_->WorldToScreenPoint(point);
  EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * Width, screen.x, 1e-2f);
  // The y axis is turned over here: 1 at the top of clip space becomes pixel 0, and -1 becomes
  // pixel 1920.
  EXPECT_NEAR((1 - clip.y / clip.w) * 0.5f * Height, screen.y, 1e-2f);
}

// A camera told to keep its width below an aspect sees as far to the sides on a narrower screen
// as at that aspect, and more above and below; at that aspect or wider, nothing changes.
TEST_F(CameraTest, BelowTheAspectItKeepsItsWidthTheVerticalFieldWidens) {
  camera_->fieldOfView = 60;
  const float reference = 9.0f / 16.0f;
  // Read before keepWidthBelowAspect is set, so it is the plain projection that the later ones are
  // measured against.
  const Mat4 atReference = camera_->ProjectionMatrix(reference);
  camera_->keepWidthBelowAspect = reference;
  struct Case {
    float aspect;
    bool widens;
  };
  // At 9:21 the x scale stays at 1.732 / 0.5625, about 3.08, so the y scale must fall to 3.08 *
  // 0.4286, about 1.32. The reference aspect itself counts as not widening, and at 3:4 the x scale
  // is the usual 1.732 / 0.75, about 2.31.
  for (const Case c : {Case{9.0f / 21.0f, true}, Case{9.0f / 19.5f, true}, Case{reference, false}, Case{3.0f / 4.0f, false}}) {
    const Mat4 projection = camera_->ProjectionMatrix(c.aspect);
    // x scale = 1 / (tan(fov / 2) * aspect): the same as at the reference means the same width.
    const float widthScale = c.widens ? atReference[0][0] : atReference[1][1] / c.aspect;
    EXPECT_NEAR(projection[0][0], widthScale, 1e-4f) << "aspect " << c.aspect;
    if (c.widens) {
      EXPECT_LT(projection[1][1], atReference[1][1]) << "aspect " << c.aspect << ": no more seen above and below";
    } else {
      EXPECT_NEAR(projection[1][1], atReference[1][1], 1e-5f) << "aspect " << c.aspect;
    }
  }
}

TEST_F(CameraTest, TheCullingMaskPicksLayersByBit) {
  camera_->cullingMask = (1 << 3) | (1 << 5);
  EXPECT_TRUE(camera_->SeesLayer(3));
  EXPECT_TRUE(camera_->SeesLayer(5));
  EXPECT_FALSE(camera_->SeesLayer(0));
  EXPECT_FALSE(camera_->SeesLayer(4));
  camera_->cullingMask = 0;
  for (int layer = 0; layer < 32; ++layer) EXPECT_FALSE(camera_->SeesLayer(layer)) << layer;
  camera_->cullingMask = -1;
  EXPECT_TRUE(camera_->SeesLayer(0));
  EXPECT_TRUE(camera_->SeesLayer(31));
  // Layers outside 0 to 31 have no bit in the mask and must be refused even when every bit is set.
  // Shifting a 32-bit value by 32 or by a negative count is undefined in C++, so the range has to
  // be tested before the shift.
  EXPECT_FALSE(camera_->SeesLayer(32));
  EXPECT_FALSE(camera_->SeesLayer(-1));
}

TEST_F(CameraTest, MainPrefersTheMarkedCameraThenTheFirstActiveOne) {
  Camera* second = scene_.CreateObject("Second")->AddComponent<Camera>();
  Camera* third = scene_.CreateObject("Third")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera_);  // none marked: the first active one
  third->isMain = true;
  EXPECT_EQ(Camera::Main(), third);
  // The mark does not help a disabled camera: the choice falls back to the first active one in
  // order of creation.
  third->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), camera_);
  camera_->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), second);
  second->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  Scene::SetCurrent(nullptr);
  // A usable, marked camera exists again, so the null result below can only come from there being
  // no current scene.
  third->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), nullptr);  // no running scene
}

TEST(CameraTemplate, CameraAndLightFieldsAreReadFromATemplate) {
  RegisterRenderComponents();
  const std::string text = R"({"name": "Rig", "children": [
    {"name": "Main Camera", "components": [{"type": "Camera", "fields": {
      "fieldOfView": 40, "nearClip": 0.2, "farClip": 60, "clearColor": "#203040",
      "cullingMask": 9, "isMain": true}}]},
    {"name": "Sun", "components": [{"type": "Light", "fields": {
      "color": [1, 0.9, 0.8], "intensity": 1.5, "shadows": "None"}}]}]})";
  std::string error;
  const auto tree = ReadTemplateText(text, "inline/rig", {}, &error);
  ASSERT_TRUE(tree) << error;
  const Camera* camera = tree->root()->transform().Find("Main Camera")->gameObject().GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
  EXPECT_FLOAT_EQ(camera->nearClip, 0.2f);
  EXPECT_FLOAT_EQ(camera->farClip, 60);
  // The green byte of #203040 is 0x30, 48 of 255, or about 0.188 in the stored 0 to 1 range.
  EXPECT_NEAR(camera->clearColor.g, 0x30 / 255.0f, 1e-6f);
  EXPECT_EQ(camera->cullingMask, 9);
  EXPECT_TRUE(camera->isMain);
  const Light* light = tree->root()->transform().Find("Sun")->gameObject().GetComponent<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->color.b, 0.8f);
  EXPECT_FLOAT_EQ(light->intensity, 1.5f);
  EXPECT_EQ(light->shadows, LightShadows::None);

  // A shadow mode that is not a known name fails the whole read, and the error must list the
  // accepted names instead of a default being used quietly.
  EXPECT_FALSE(ReadTemplateText(R"({"name": "L", "components": [{"type": "Light", "fields": {"shadows": "Hard"}}]})",
                                "inline/light", {}, &error));
  EXPECT_NE(error.find("None, Soft"), std::string::npos) << error;
}

TEST(CameraTemplate, ALightShinesAlongItsForwardAxis) {
  Scene scene;
  Light* light = scene.CreateObject("Sun")->AddComponent<Light>();
  // Positive pitch turns forward downwards, the same sense that makes the fixture's camera look
  // down.
  light->transform().SetEulerAngles({90, 0, 0});
  const Vec3 direction = light->direction();
  EXPECT_NEAR(direction.x, 0, 1e-5f);
  EXPECT_NEAR(direction.y, -1, 1e-5f);  // pitched 90 degrees: straight down
  EXPECT_NEAR(direction.z, 0, 1e-5f);
}

}  // namespace
