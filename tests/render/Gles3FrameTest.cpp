// Whole frames through the GLES 3 backend: draw calls per frame, what changes from frame to
// frame, anti-aliasing, particles, and how faults are reported.
#include "engine/render/MeshShapes.h"
#include "engine/render/MeshTube.h"
#include "engine/render/gles3/GlErrors.h"
#include "engine/render/gles3/Gl.h"
#include "tests/render/RenderTestSupport.h"

namespace render_test {
namespace {

using engine::RenderFrame;
using engine::ShadowMode;

Mat4 At(Vec3 position) { return glm::translate(Mat4(1), position); }

class Gles3Frames : public Gles3Test {};

// Each case builds its own frame, draws it and compares the renderer's call count with a sum
// worked out by hand. Draws that share mesh id, geometry and material go out as one batch, and
// shadows add a second pass over the casters.
TEST_F(Gles3Frames, DrawCallsPerFrameCountEachBatchOfEachPass) {
  const engine::Mesh box = engine::MakeBox(Vec3(0.5f));
  const engine::Mesh ball = engine::MakeSphere(0.3f, 12, 6);
  engine::Material glass = FlatMaterial({0.8f, 0.9f, 1, 0.5f});
  const engine::Material opaque = FlatMaterial({1, 0.5f, 0.2f, 1});
  struct Case {
    const char* name;
    int boxes, balls, glassBoxes, particles, uiQuads;
    ShadowMode shadows;
    int calls;
  };
  // Ten boxes are one batch, so one call, and Soft shadows double that to two. Boxes and balls are
  // two batches in two passes, which makes four. The last case adds up to eight: four for the
  // opaque batches, two for the glass (which takes one call without shadows), one for all the
  // particles and one for all the UI quads.
  const Case cases[] = {
      {"ten boxes", 10, 0, 0, 0, 0, ShadowMode::None, 1},
      {"ten boxes with shadows", 10, 0, 0, 0, 0, ShadowMode::Soft, 2},
      {"boxes and balls with shadows", 6, 6, 0, 0, 0, ShadowMode::Soft, 4},
      {"glass boxes apart from opaque ones", 4, 0, 3, 0, 0, ShadowMode::None, 2},
      {"particles in one call", 0, 0, 0, 50, 0, ShadowMode::None, 1},
      {"everything", 6, 6, 2, 30, 20, ShadowMode::Soft, 4 + 2 + 1 + 1},
  };
  for (const Case& c : cases) {
    RenderFrame frame = Frame(48, 48, Vec3(0, 3, -8));
    LightAlong(frame, Vec3(0.2f, -1, 0.3f), c.shadows);
    // The glass boxes further down use this same mesh id 1, so only the material keeps them out of
    // the opaque batch.
    for (int i = 0; i < c.boxes; ++i) frame.meshes.push_back(DrawOf(box, At({i * 0.6f - 3, 0, 0}), &opaque, 1));
    for (int i = 0; i < c.balls; ++i) frame.meshes.push_back(DrawOf(ball, At({i * 0.6f - 3, 1, 0}), &opaque, 2));
    // Far apart along the view, so the back-to-front order does not interleave them.
    for (int i = 0; i < c.glassBoxes; ++i) frame.meshes.push_back(DrawOf(box, At({0, -1, i * 1.0f}), &glass, 1));
    for (int i = 0; i < c.particles; ++i) {
      frame.particles.push_back(engine::ParticleDraw{Vec3(i * 0.1f - 2, 2, 0), 0.2f, {1, 1, 0, 0.5f}});
    }
    for (int i = 0; i < c.uiQuads; ++i) {
      engine::UiQuad quad;
      quad.corners = {Vec2(i, 0), Vec2(i + 4, 0), Vec2(i + 4, 4), Vec2(i, 4)};
      frame.ui.quads.push_back(quad);
    }
    // Draw is called directly because this test looks only at the call count and needs no pixels.
    renderer_->Draw(frame);
    EXPECT_EQ(renderer_->lastDrawCalls(), c.calls) << c.name;
  }
}

// The field of view is measured, not just assumed: the white pixels across the box are counted and
// compared with the width that Project gives for the same camera. A narrower angle must make the
// box wider.
TEST_F(Gles3Frames, EachFrameTakesItsCamerasFieldOfViewAndClearColour) {
  // A level transition tweens both from frame to frame: each frame shows its own.
  const engine::Mesh box = engine::MakeBox(Vec3(1));
  const engine::Material white = FlatMaterial(Color::White());
  struct Case {
    float fieldOfView;
    Color clear;
  };
  for (const Case& c : {Case{60, {0.8f, 0.1f, 0.1f, 1}}, Case{30, {0.1f, 0.6f, 0.2f, 1}}, Case{45, {0.9f, 0.9f, 0.3f, 1}}}) {
    RenderFrame frame = Frame(160, 120, Vec3(0, 0, -6), Vec3(0), c.fieldOfView);
    frame.camera.clearColor = c.clear;
    LightAlong(frame, Vec3(0, 0, 1), ShadowMode::None);
    frame.meshes.push_back(DrawOf(box, Mat4(1), &white, 3));
    const Pixels pixels = Render(frame);
    EXPECT_TRUE(Shows(pixels.At(0, 0), c.clear, 1)) << c.fieldOfView;
    int width = 0;
    // Row 60 is the middle of the 120 rows, so it crosses the box. Each white pixel adds one, and
    // none of the three clear colours comes near white.
    for (int x = 0; x < pixels.width; ++x) width += Shows(pixels.At(x, 60), Color::White(), 3);
    // The front face, at z = -0.5, is the one nearest the camera at z = -6 and so sets the
    // outline's width. The tolerance of 1.5 pixels allows for an edge that falls inside a pixel.
    const float expected = Project(frame, {0.5f, 0, -0.5f}).x - Project(frame, {-0.5f, 0, -0.5f}).x;
    EXPECT_NEAR(static_cast<float>(width), expected, 1.5f) << c.fieldOfView;
  }
}

// The box is pure white on black, so a grey pixel can only come from an edge that covers part of
// it. Counting grey pixels therefore tells smoothed edges from hard ones.
TEST_F(Gles3Frames, MultisamplingAntiAliasesEdges) {
  const engine::Mesh box = engine::MakeBox(Vec3(2));
  engine::Material glowing = FlatMaterial(Color::Black());
  // Emission ignores the light and the base colour is black, so the whole face has one value and
  // shading cannot be counted as grey.
  glowing.emission = glm::vec3(1);
  RenderFrame frame = Frame(64, 64, Vec3(0, 0, -6));
  // Turned about the view axis, so its outline is slanted on screen.
  frame.meshes.push_back(DrawOf(box, glm::rotate(Mat4(1), 0.4f, Vec3(0, 0, 1)), &glowing));
  struct Case {
    int samples;
    bool smooth;
  };
  // One renderer goes from 4 samples to 1 and then 0, so it must also drop multisampling it
  // already had. A request for 1 means the same as 0, and samples() then reports 0.
  for (const Case c : {Case{4, true}, Case{1, false}, Case{0, false}}) {
    renderer_->SetSamples(c.samples);
    const Pixels pixels = Render(frame);
    int grey = 0;
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) grey += pixels.At(x, y).r > 30 && pixels.At(x, y).r < 225;
    }
    if (c.smooth) {
      // An ASSERT, so a driver that grants no multisampling stops the test here instead of failing
      // on the grey count.
      ASSERT_GT(renderer_->samples(), 1) << "llvmpipe offers 4 samples";
      // Every row the slanted outline crosses holds a pixel it only partly covers.
      EXPECT_GT(grey, 40) << c.samples << " samples";
    } else {
      EXPECT_EQ(renderer_->samples(), 0);
      EXPECT_EQ(grey, 0) << c.samples << " samples";
    }
  }
}

TEST_F(Gles3Frames, ParticlesAreRoundCameraFacingAndBlended) {
  RenderFrame frame = Frame(64, 64, Vec3(0, 4, -4));  // looking down at 45 degrees
  frame.camera.clearColor = {0, 0, 1, 1};
  // The size is the full width: 2 gives a disc of radius 1. The second disc spans x from 1 to 2,
  // so it only touches the first and has plain blue behind its middle.
  frame.particles.push_back(engine::ParticleDraw{Vec3(0), 2.0f, {1, 1, 0, 1}});
  frame.particles.push_back(engine::ParticleDraw{Vec3(1.5f, 0, 0), 1.0f, {1, 0, 0, 0.5f}});
  const Pixels pixels = Render(frame);
  const Vec2 centre = Project(frame, Vec3(0));
  EXPECT_TRUE(Shows(pixels.At(centre), {1, 1, 0, 1}, 2)) << "the opaque one's middle";
  // Facing the camera: as tall on screen as wide, though the camera looks down at it.
  const float radius = (Project(frame, Vec3(0.5f, 0, 0)) - centre).x;
  // The offset called radius is the projection of half a unit, half the disc's real radius, so
  // both of these points lie well inside the disc.
  EXPECT_TRUE(Shows(pixels.At(centre + Vec2(0, radius)), {1, 1, 0, 1}, 8)) << "half way down";
  EXPECT_TRUE(Shows(pixels.At(centre + Vec2(0, -radius)), {1, 1, 0, 1}, 8)) << "half way up";
  // 1.9 times that offset is 0.95 of the disc's radius along both axes. The point is inside the
  // particle's square but about 1.34 radii from the middle, so a round particle leaves it blue.
  EXPECT_TRUE(Shows(pixels.At(centre + Vec2(radius * 1.9f, -radius * 1.9f)), {0, 0, 1, 1}, 2)) << "the square's corner";
  // Half of red (1, 0, 0) over half of blue (0, 0, 1) gives (0.5, 0, 0.5).
  EXPECT_TRUE(Shows(pixels.At(Project(frame, Vec3(1.5f, 0, 0))), {0.5f, 0, 0.5f, 1}, 3)) << "half alpha over blue";
}

TEST_F(Gles3Frames, AFrameWithoutACameraShowsItsClearColourAndUi) {
  const engine::Mesh box = engine::MakeBox(Vec3(4));
  const engine::Material white = FlatMaterial(Color::White());
  RenderFrame frame = Frame(32, 32);
  frame.hasCamera = false;
  frame.camera.clearColor = {0.2f, 0.4f, 0.6f, 1};
  // This box would cover the middle of the view if it were drawn. Without a camera it must be left
  // out, so the clear colour shows and no draw call is counted.
  frame.meshes.push_back(DrawOf(box, Mat4(1), &white));
  const Pixels pixels = Render(frame);
  EXPECT_TRUE(Shows(pixels.At(16, 16), {0.2f, 0.4f, 0.6f, 1}, 1));
  EXPECT_EQ(renderer_->lastDrawCalls(), 0);
}

TEST_F(Gles3Frames, ANewFrameSizeGetsBuffersOfThatSize) {
  RenderFrame frame = Frame(40, 20);
  frame.camera.clearColor = {1, 0, 0, 1};
  // Drawn only so that the renderer already holds buffers of 40 by 20 when the size changes.
  Render(frame);
  frame = Frame(24, 50);
  frame.camera.clearColor = {0, 1, 0, 1};
  const Pixels pixels = Render(frame);
  // The last pixel of the new frame lies in row 49, far below the 20 rows of the old one, so
  // buffers kept at the old size could not show it.
  EXPECT_TRUE(Shows(pixels.At(23, 49), {0, 1, 0, 1}, 0));
}

// The same error is raised twice. Each check must return true, yet the log may hold only one
// report, so a fault that repeats every frame does not flood it.
TEST_F(Gles3Frames, AGlErrorIsReportedOnceWithTheCallThatRaisedIt) {
  glBindBuffer(0x1234, 0);  // not a buffer target
  EXPECT_TRUE(engine::gles3::CheckGlError("glBindBuffer in the test"));
  glBindBuffer(0x1234, 0);
  EXPECT_TRUE(engine::gles3::CheckGlError("glBindBuffer in the test"));
  // No new error was raised since the last check, so true here would mean that check had left the
  // flag set.
  EXPECT_FALSE(engine::gles3::CheckGlError("glBindBuffer in the test")) << "the flag was drained";
  int reports = 0;
  for (const engine::LogMessage& message : engine::Log::History()) {
    reports += message.level == engine::LogLevel::Error &&
               message.text.find("glBindBuffer in the test raised GL_INVALID_ENUM") != std::string::npos;
  }
  EXPECT_EQ(reports, 1);
}

TEST_F(Gles3Frames, DrawingAFrameRaisesNoGlError) {
  // Everything at once, so every path's checks run; a raised error would be logged.
  const engine::Mesh box = engine::MakeBox(Vec3(1));
  engine::Mesh rope;
  const std::vector<Vec3> path = {{-2, 0, 0}, {-1, 0.5f, 0}, {0, 0.2f, 0}, {1, 0.6f, 0}, {2, 0, 0}};
  engine::BuildTube(rope, path, 0.1f, 8);
  engine::Material glass = FlatMaterial({1, 1, 1, 0.4f});
  const engine::Material white = FlatMaterial(Color::White());
  RenderFrame frame = Frame(64, 64, Vec3(0, 3, -6));
  LightAlong(frame, Vec3(0.3f, -1, 0.2f), ShadowMode::Soft);
  frame.meshes.push_back(DrawOf(box, Mat4(1), &white));
  frame.meshes.push_back(DrawOf(box, At({0, 0, 2}), &glass));
  // Mesh id 50 at revision 1. It must stay the third mesh pushed, because the loop below reaches
  // it as meshes[2].
  frame.meshes.push_back(DrawOf(rope, Mat4(1), &white, 50, 1));
  frame.particles.push_back(engine::ParticleDraw{Vec3(0, 1, 0), 0.5f, Color::White()});
  engine::UiQuad quad;
  quad.corners = {Vec2(0, 0), Vec2(8, 0), Vec2(8, 8), Vec2(0, 8)};
  frame.ui.quads.push_back(quad);
  // The rope's arrays stay the same, but each new revision makes the renderer upload them again.
  // The first round creates the copy, and the next two go through the update path.
  for (std::uint64_t revision = 1; revision < 4; ++revision) {
    frame.meshes[2].meshRevision = revision;
    Render(frame);
  }
  EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "GL:"));
  // Catches an error that was raised but that none of the renderer's own checks picked up, which
  // the log could not show.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace render_test
