// The light's shadows: a soft-edged shadow on the floor with Soft shadows, none with None.
#include "engine/render/MeshShapes.h"
#include "tests/render/RenderTestSupport.h"

namespace render_test {
namespace {

using engine::RenderFrame;
using engine::ShadowMode;

class Gles3Shadows : public Gles3Test {
 protected:
  // A floor with a cube held above it; the light comes down slanting towards +x, so the cube's
  // shadow falls beside it, in the camera's view.
  RenderFrame Scene(ShadowMode shadows) {
    RenderFrame frame = Frame(200, 150, Vec3(0, 7, -6), Vec3(1, 0, 0), 50);
    frame.camera.clearColor = {0.2f, 0.3f, 0.4f, 1};
    LightAlong(frame, Vec3(1, -1.6f, 0), shadows);
    frame.meshes.push_back(DrawOf(floor_, glm::translate(Mat4(1), Vec3(0, -0.1f, 0)), &grey_));
    frame.meshes.push_back(DrawOf(cube_, glm::translate(Mat4(1), Vec3(0, 1.6f, 0)), &grey_));
    return frame;
  }

  // Where the middle of the cube's shadow falls on the floor's top (y = 0).
  // The cube spans x in [-0.5, 0.5] and y in [1.1, 2.1]; the light moves 1 in x per 1.6 down,
  // so its shadow spans x in [0.19, 1.81].
  Vec3 ShadowCentre() const { return Vec3(1, 0, 0); }

  const engine::Mesh floor_ = engine::MakeBox(Vec3(12, 0.2f, 12));
  const engine::Mesh cube_ = engine::MakeBox(Vec3(1));
  const engine::Material grey_ = FlatMaterial({0.8f, 0.8f, 0.8f, 1});
};

TEST_F(Gles3Shadows, SoftShadowsDarkenTheFloorUnderTheCasterAndNoneLeaveItLit) {
  const RenderFrame soft = Scene(ShadowMode::Soft);
  const Vec2 inShadow = Project(soft, ShadowCentre());
  const Vec2 inLight = Project(soft, Vec3(-2.5f, 0, -2));
  const Pixels shadowed = Render(soft);
  EXPECT_TRUE(renderer_->lastFrameStats().shadowPass);
  // Ambient only in the shadow; ambient plus the sun outside it.
  const float facing = 1.6f / std::sqrt(1 + 1.6f * 1.6f);
  const float lit = 0.8f * (0.4f + 0.6f * facing);
  EXPECT_TRUE(Shows(shadowed.At(inShadow), {0.8f * 0.4f, 0.8f * 0.4f, 0.8f * 0.4f, 1}, 4));
  EXPECT_TRUE(Shows(shadowed.At(inLight), {lit, lit, lit, 1}, 4));

  const Pixels unshadowed = Render(Scene(ShadowMode::None));
  EXPECT_FALSE(renderer_->lastFrameStats().shadowPass);
  EXPECT_TRUE(Shows(unshadowed.At(inShadow), {lit, lit, lit, 1}, 4));
  EXPECT_TRUE(Shows(unshadowed.At(inLight), {lit, lit, lit, 1}, 4));
}

TEST_F(Gles3Shadows, TheShadowsEdgeIsSoft) {
  RenderFrame frame = Scene(ShadowMode::Soft);
  // Close up on the shadow's far edge (x = 1.81 on the floor).
  Aim(frame, Vec3(1.8f, 2.5f, -1.2f), Vec3(1.8f, 0, 0), 40);
  const Pixels pixels = Render(frame);
  // From shadow into light along the floor: a hard edge jumps in a pixel, a filtered one
  // passes through levels in between.
  const Vec2 from = Project(frame, Vec3(1.5f, 0, 0));
  const Vec2 to = Project(frame, Vec3(2.1f, 0, 0));
  const int dark = Brightness(pixels.At(from));
  const int light = Brightness(pixels.At(to));
  ASSERT_GT(light - dark, 150) << "the probes must straddle the edge";
  int between = 0;
  for (int x = static_cast<int>(from.x); x <= static_cast<int>(to.x); ++x) {
    const int level = Brightness(pixels.At(x, static_cast<int>(from.y)));
    between += level > dark + (light - dark) / 5 && level < light - (light - dark) / 5;
  }
  EXPECT_GE(between, 2);
}

TEST_F(Gles3Shadows, ADrawThatCastsNoShadowLeavesTheFloorLit) {
  RenderFrame frame = Scene(ShadowMode::Soft);
  frame.meshes[1].castsShadow = false;
  const Pixels pixels = Render(frame);
  const Pixels reference = Render(Scene(ShadowMode::None));
  const Rgba got = pixels.At(Project(frame, ShadowCentre()));
  const Rgba want = reference.At(Project(frame, ShadowCentre()));
  EXPECT_NEAR(got.r, want.r, 2);
}

TEST_F(Gles3Shadows, LitFacesShowNoAcne) {
  // The floor and the cube's top face the light; self-shadowing would speckle them, the more
  // the lower the sun.
  for (const float drop : {1.6f, 0.35f, 0.2f}) {
    RenderFrame frame = Scene(ShadowMode::Soft);
    LightAlong(frame, Vec3(1, -drop, 0.3f), ShadowMode::Soft);
    const Pixels pixels = Render(frame);
    frame.light.shadows = ShadowMode::None;
    const Pixels reference = Render(frame);
    int speckled = 0;
    // The floor left of and before the cube, which nothing shades.
    const Vec2 cube = Project(frame, Vec3(0, 1.6f, 0));
    for (int y = 0; y < pixels.height; y += 3) {
      for (int x = 0; x < pixels.width; x += 3) {
        if (x > cube.x - 30 || Shows(reference.At(x, y), frame.camera.clearColor, 1)) continue;
        speckled += std::abs(pixels.At(x, y).r - reference.At(x, y).r) > 3;
      }
    }
    EXPECT_EQ(speckled, 0) << "light dropping " << drop << " per unit across";
    const Vec2 top = Project(frame, Vec3(0, 2.1f, 0.2f));
    EXPECT_NEAR(pixels.At(top).r, reference.At(top).r, 3) << "the cube's top, light dropping " << drop;
  }
}

TEST_F(Gles3Shadows, CurvedSurfacesShowNoAcne) {
  // A ball and a cone alone: nothing shades their lit sides, but the filter's taps reach past
  // where a curved surface's own depth was stored.
  const engine::Mesh ball = engine::MakeSphere(0.35f, 20, 12);
  const engine::Mesh cone = engine::MakeCone(0.3f, 0.5f, 16);
  const engine::Material colour = FlatMaterial({0.2f, 0.5f, 0.9f, 1}, 0.5f);
  RenderFrame frame = Frame(160, 120, Vec3(0, 2.5f, -3), Vec3(0, 0, 0), 35);
  LightAlong(frame, Vec3(0.8f, -1, 0.6f), ShadowMode::Soft);
  frame.meshes.push_back(DrawOf(ball, glm::translate(Mat4(1), Vec3(-0.5f, 0, 0)), &colour));
  frame.meshes.push_back(DrawOf(cone, glm::translate(Mat4(1), Vec3(0.5f, 0, 0)), &colour));
  const Pixels pixels = Render(frame);
  frame.light.shadows = ShadowMode::None;
  const Pixels reference = Render(frame);
  int speckled = 0, compared = 0;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const Rgba want = reference.At(x, y);
      if (Shows(want, frame.camera.clearColor, 1)) continue;
      // Where the light meets the surface square enough for a shadow to matter.
      if (want.b < 0.9f * 255 * (0.4f + 0.6f * 0.3f)) continue;
      ++compared;
      speckled += std::abs(pixels.At(x, y).b - want.b) > 6;
    }
  }
  EXPECT_GT(compared, 1000);
  EXPECT_LE(speckled, compared / 200) << "of " << compared << " lit pixels";
}

}  // namespace
}  // namespace render_test
