// The camera's soft backdrop: flat clear colour unless asked, else lighter at the top and
// deeper at the bottom and in the corners, the same hue throughout, and under the scene.
#include "engine/render/MeshShapes.h"
#include "tests/render/RenderTestSupport.h"

namespace render_test {
namespace {

using engine::RenderFrame;
using engine::ShadowMode;

class Gles3Backdrop : public Gles3Test {};

int Sum(const Rgba& p) { return p.r + p.g + p.b; }

TEST_F(Gles3Backdrop, AShadedBackdropIsLightAtTheTopDeepAtTheBottomAndCornersAndKeepsItsHue) {
  const Color clear{0.95f, 0.8f, 0.7f, 1};
  RenderFrame frame = Frame(90, 160);
  frame.camera.clearColor = clear;
  frame.camera.backdropShade = 0.25f;
  const Pixels pixels = Render(frame);
  const Rgba top = pixels.At(45, 2), middle = pixels.At(45, 80), bottom = pixels.At(45, 157),
             corner = pixels.At(1, 158);
  EXPECT_GT(Sum(top), Sum(middle) + 6) << Describe(top) << " over " << Describe(middle);
  EXPECT_LT(Sum(bottom), Sum(middle) - 6) << Describe(bottom) << " under " << Describe(middle);
  EXPECT_LT(Sum(corner), Sum(bottom)) << "the vignette deepens the corners";
  EXPECT_TRUE(Shows(middle, clear, 12)) << "the board's middle keeps about the clear colour";
  // Deepened, not greyed: red stays the strongest channel and blue the weakest.
  for (const Rgba& p : {top, bottom, corner}) {
    EXPECT_GE(p.r, p.g) << Describe(p);
    EXPECT_GT(p.g, p.b) << Describe(p);
  }
}

TEST_F(Gles3Backdrop, WithoutShadeTheBackgroundIsTheFlatClearColourAndTheSceneDrawsOverABackdrop) {
  const Color clear{0.3f, 0.6f, 0.9f, 1};
  RenderFrame flat = Frame(90, 160);
  flat.camera.clearColor = clear;
  const Pixels plain = Render(flat);
  for (const Vec2 at : {Vec2(45, 2), Vec2(45, 157), Vec2(1, 158)}) EXPECT_TRUE(Shows(plain.At(at), clear, 1));
  const int flatCalls = renderer_->lastDrawCalls();

  const engine::Mesh box = engine::MakeBox(Vec3(1));
  const engine::Material white = FlatMaterial(Color::White());
  RenderFrame shaded = Frame(90, 160, Vec3(0, 0, -6));
  shaded.camera.clearColor = clear;
  shaded.camera.backdropShade = 0.3f;
  LightAlong(shaded, Vec3(0, 0, 1), ShadowMode::None);
  shaded.meshes.push_back(DrawOf(box, Mat4(1), &white, 1));
  const Pixels scene = Render(shaded);
  EXPECT_TRUE(Shows(scene.At(45, 80), Color::White(), 3)) << "the box covers the backdrop";
  EXPECT_EQ(renderer_->lastDrawCalls(), flatCalls + 2) << "one for the box, one for the backdrop";
}

}  // namespace
}  // namespace render_test
