// Meshes through the GLES 3 backend: colours where the camera projects them, winding and
// culling, culling masks, caching by revision, instancing and blended surfaces.
#include "engine/render/MeshShapes.h"
#include "engine/render/gles3/MeshCache.h"
#include "tests/render/RenderTestSupport.h"

namespace render_test {
namespace {

using engine::MakeBox;
using engine::RenderFrame;
using engine::ShadowMode;

// The scale applies first and the move second, so a mesh is resized about its own origin and the
// position is not scaled.
Mat4 MeshAt(Vec3 position, Vec3 scale = Vec3(1)) { return glm::scale(glm::translate(Mat4(1), position), scale); }

// One quad in the z = 0 plane whose front (per Mesh.h: cross(b - a, c - a) points out of it)
// faces -z, towards a camera on the -z side.
engine::Mesh FacingQuad() {
  // Corners a, b, c, d run bottom left, top left, top right, bottom right. For the first triangle
  // cross((0, 2, 0), (2, 2, 0)) is (0, 0, -4), which points at -z as the normal does. Swapping two
  // corners would turn the face away and get it culled. Texture v is 0 at the top.
  engine::Mesh mesh;
  const Vec3 normal(0, 0, -1);
  const auto a = mesh.AddVertex({-1, -1, 0}, normal, {0, 1});
  const auto b = mesh.AddVertex({-1, 1, 0}, normal, {0, 0});
  const auto c = mesh.AddVertex({1, 1, 0}, normal, {1, 0});
  const auto d = mesh.AddVertex({1, -1, 0}, normal, {1, 1});
  mesh.AddTriangle(a, b, c);
  mesh.AddTriangle(a, c, d);
  mesh.RecalculateBounds();
  return mesh;
}

class Gles3Meshes : public Gles3Test {};

TEST_F(Gles3Meshes, EachCubeShowsItsMaterialColourWhereTheCameraProjectsIt) {
  const engine::Mesh box = MakeBox(Vec3(1));
  const std::vector<Color> colors = {{0.9f, 0.2f, 0.1f, 1}, {0.2f, 0.8f, 0.3f, 1}, {0.25f, 0.35f, 0.95f, 1}};
  std::vector<engine::Material> materials;
  // The list is filled before any draw takes the address of an element. Adding to it later could
  // move the materials and leave the draws with dangling pointers.
  for (const Color& color : colors) materials.push_back(FlatMaterial(color));
  RenderFrame frame = Frame(160, 96, Vec3(0, 0, -6));
  frame.camera.clearColor = Color{0.1f, 0.1f, 0.1f, 1};
  // The light travels as the camera looks: the faces seen are square to it.
  LightAlong(frame, Vec3(0, 0, 1), ShadowMode::None);
  const std::vector<Vec3> places = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
  for (std::size_t i = 0; i < places.size(); ++i) {
    frame.meshes.push_back(DrawOf(box, MeshAt(places[i]), &materials[i], 7));  // one mesh, three instances
  }
  const Pixels pixels = Render(frame);
  for (std::size_t i = 0; i < places.size(); ++i) {
    // The sample is the middle of the front face, half a unit nearer than the cube's centre. For
    // the cubes at the sides, perspective puts those two points at different places on screen.
    EXPECT_TRUE(Shows(pixels.At(Project(frame, places[i] - Vec3(0, 0, 0.5f))), colors[i], 4)) << "cube " << i;
  }
  EXPECT_TRUE(Shows(pixels.At(2, 2), frame.camera.clearColor, 1));
  EXPECT_TRUE(Shows(pixels.At(80, 90), frame.camera.clearColor, 1)) << "below the cubes";
}

// Culling is checked on a one-sided quad: where it is culled, the black background shows in the
// middle of the frame.
TEST_F(Gles3Meshes, FrontFacesWindClockwiseOnScreenAndBackFacesAreCulled) {
  const engine::Mesh quad = FacingQuad();
  const engine::Material white = FlatMaterial(Color::White());
  struct Case {
    const char* name;
    Mat4 world;
    bool visible;
  };
  // The mirrored case has a negative determinant, which reverses the winding on screen although
  // the quad still faces the camera. Culling has to allow for that, or mirrored objects would
  // vanish.
  const Case cases[] = {
      {"facing the camera", Mat4(1), true},
      {"turned away", glm::rotate(Mat4(1), glm::pi<float>(), Vec3(0, 1, 0)), false},
      {"mirrored (still facing)", glm::scale(Mat4(1), Vec3(-1, 1, 1)), true},
  };
  for (const Case& c : cases) {
    RenderFrame frame = Frame(64, 64);
    LightAlong(frame, Vec3(0, 0, 1), ShadowMode::None);
    frame.meshes.push_back(DrawOf(quad, c.world, &white));
    const Pixels pixels = Render(frame);
    // A face the light meets square on is white; lit from behind it would be ambient grey.
    EXPECT_TRUE(Shows(pixels.At(32, 32), c.visible ? Color::White() : Color::Black(), 3)) << c.name;
  }
}

// The quad's brightness gives away the normal the shader used. A normal must be scaled by the
// inverse of the stretch: the turned normal (-0.707, 0, -0.707) has its x halved and becomes (-1,
// 0, -2) once its length is set aside.
TEST_F(Gles3Meshes, NormalsStaySquareToTheirSurfaceUnderANonUniformScale) {
  const engine::Mesh quad = FacingQuad();
  const engine::Material white = FlatMaterial(Color::White());
  RenderFrame frame = Frame(64, 64);
  LightAlong(frame, Vec3(0, 0, 1), ShadowMode::None);
  // Turned 45 degrees, then stretched twice along x: the surface's normal is then
  // (-1, 0, -2) / sqrt(5), not the turned normal stretched, (-2, 0, -1) / sqrt(5).
  const Mat4 world = glm::scale(Mat4(1), Vec3(2, 1, 1)) * glm::rotate(Mat4(1), glm::radians(45.0f), Vec3(0, 1, 0));
  frame.meshes.push_back(DrawOf(quad, world, &white));
  const Pixels pixels = Render(frame);
  const float facing = 2 / std::sqrt(5.0f);
  // Ambient gives 0.4 and the light up to 0.6. With facing = 0.894 the level is about 0.937, or
  // 239 of 255. The wrongly stretched normal would face the light by only 0.447 and give about
  // 0.668, or 170, far outside the tolerance of 3.
  const float level = 0.4f + 0.6f * facing;
  EXPECT_TRUE(Shows(pixels.At(32, 32), {level, level, level, 1}, 3));
}

TEST_F(Gles3Meshes, AMaterialsTextureShowsTheRightWayUpAndFollowsItsRevision) {
  const engine::Mesh quad = FacingQuad();  // uv (0, 0) at its top-left corner
  engine::Material textured = FlatMaterial(Color::White());
  textured.texture = Quarters(2, 2);
  RenderFrame frame = Frame(64, 64, Vec3(0, 0, -2.4f));
  LightAlong(frame, Vec3(0, 0, 1), ShadowMode::None);
  frame.meshes.push_back(DrawOf(quad, Mat4(1), &textured));
  Pixels pixels = Render(frame);
  // Half a unit from the middle is the centre of a quarter of the quad, at uv (0.25, 0.25) for the
  // top left. In a 2 by 2 texture that is the centre of a texel, so filtering mixes in no
  // neighbour.
  const Vec2 topLeft = Project(frame, {-0.5f, 0.5f, 0}), bottomRight = Project(frame, {0.5f, -0.5f, 0});
  EXPECT_TRUE(Shows(pixels.At(topLeft), {1, 0, 0, 1}, 3)) << "top left";
  EXPECT_TRUE(Shows(pixels.At(Vec2(bottomRight.x, topLeft.y)), {0, 1, 0, 1}, 3)) << "top right";
  EXPECT_TRUE(Shows(pixels.At(Vec2(topLeft.x, bottomRight.y)), {0, 0, 1, 1}, 3)) << "bottom left";
  EXPECT_TRUE(Shows(pixels.At(bottomRight), {1, 1, 1, 1}, 3)) << "bottom right";

  // The pixels change with a new revision (EditPixels moves it on): uploaded again.
  std::vector<std::uint8_t>& texels = textured.texture->EditPixels();
  // The first two bytes are the red and green of the top-left texel, so it turns from red to
  // green.
  texels[0] = 0;
  texels[1] = 255;
  pixels = Render(frame);
  EXPECT_TRUE(Shows(pixels.At(topLeft), {0, 1, 0, 1}, 3)) << "top left, new revision";
}

TEST_F(Gles3Meshes, NearerSurfacesHideFartherOnesWhateverTheOrder) {
  const engine::Mesh near = MakeBox(Vec3(1));
  const engine::Mesh far = engine::MakeSphere(1.5f, 16, 8);
  const engine::Material red = FlatMaterial({1, 0, 0, 1}), blue = FlatMaterial({0, 0, 1, 1});
  for (const bool nearFirst : {true, false}) {
    RenderFrame frame = Frame(64, 64);
    LightAlong(frame, Vec3(0, 0, 1), ShadowMode::None);
    engine::MeshDraw nearDraw = DrawOf(near, MeshAt({0, 0, -1}), &red);
    engine::MeshDraw farDraw = DrawOf(far, MeshAt({0, 0, 2}), &blue);
    // Both orders must give the same picture, so it is depth that decides and not the place in the
    // list. The box's front is at z = -1.5 and the ball's nearest point at z = 0.5.
    frame.meshes = nearFirst ? std::vector{nearDraw, farDraw} : std::vector{farDraw, nearDraw};
    const Pixels pixels = Render(frame);
    EXPECT_TRUE(Shows(pixels.At(32, 32), {1, 0, 0, 1}, 3)) << (nearFirst ? "near listed first" : "far listed first");
    // Eleven pixels above the middle is past the box's edge but still on the ball. The ball is
    // shaded there, so only a lower bound on blue is asked for.
    EXPECT_GT(pixels.At(32, 21).b, 60) << "the far ball around the box";
  }
}

TEST_F(Gles3Meshes, SmoothnessGivesAHighlightWhereTheLightMirrorsTowardsTheEye) {
  const engine::Mesh ball = engine::MakeSphere(1, 32, 16);
  // Both materials have a green of 0.1, about 26 of 255 in full light. This is why the rough ball
  // must stay at or below 30, and why much more green on the smooth one can only be a highlight.
  const engine::Material rough = FlatMaterial({0.5f, 0.1f, 0.1f, 1}, 0.0f);
  const engine::Material smooth = FlatMaterial({0.5f, 0.1f, 0.1f, 1}, 0.9f);
  RenderFrame frame = Frame(128, 64, Vec3(0, 0, -6), Vec3(0), 40);
  // The light comes from the camera: its mirror point is each ball's middle as seen.
  LightAlong(frame, Vec3(0, 0, 1), ShadowMode::None);
  frame.meshes.push_back(DrawOf(ball, MeshAt({-1.3f, 0, 0}), &rough));
  frame.meshes.push_back(DrawOf(ball, MeshAt({1.3f, 0, 0}), &smooth));
  const Pixels pixels = Render(frame);
  // The brightest green on each ball: the material has little, a white highlight adds it.
  const auto brightest = [&](float left, float right) {
    int most = 0;
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x) most = std::max(most, pixels.At(x, y).g);
    }
    return most;
  };
  const int roughest = brightest(0, 64), smoothest = brightest(64, 128);
  EXPECT_LE(roughest, 30) << "no highlight without smoothness";
  EXPECT_GT(smoothest - roughest, 50) << "a white highlight on the smooth one";
  // Away from the mirror point (and mirrored, as the balls are about the view's middle) the two
  // are lit alike.
  const Rgba roughAside = pixels.At(Project(frame, Vec3(-1.3f, 0, 0) + Vec3(-0.7f, 0.5f, -0.5f)));
  // The offset (0.7, 0.5, -0.5) has a length of about 0.995, so the point lies almost exactly on
  // the surface of the unit ball. Only the sign of x differs from the rough ball's point.
  const Rgba smoothAside = pixels.At(Project(frame, Vec3(1.3f, 0, 0) + Vec3(0.7f, 0.5f, -0.5f)));
  EXPECT_NEAR(smoothAside.r, roughAside.r, 4);
}

TEST_F(Gles3Meshes, TheCullingMaskHidesTheLayersItLacks) {
  const engine::Mesh box = MakeBox(Vec3(1));
  const engine::Material red = FlatMaterial({1, 0, 0, 1});
  struct Case {
    int mask;
    bool left, right;
  };
  // Bit n of the mask shows layer n. -1 has every bit set and shows both boxes, 1 shows layer 0 on
  // the left, and 2 shows layer 1 on the right. 0 shows nothing, and neither does 1 << 5, since no
  // box is on layer 5.
  const Case cases[] = {{-1, true, true}, {1, true, false}, {2, false, true}, {0, false, false}, {1 << 5, false, false}};
  for (const Case& c : cases) {
    RenderFrame frame = Frame(96, 64, Vec3(0, 0, -6));
    LightAlong(frame, Vec3(0, 0, 1), ShadowMode::Soft);
    frame.camera.cullingMask = c.mask;
    frame.meshes.push_back(DrawOf(box, MeshAt({-1.5f, 0, 0}), &red));
    frame.meshes.back().layer = 0;
    frame.meshes.push_back(DrawOf(box, MeshAt({1.5f, 0, 0}), &red));
    frame.meshes.back().layer = 1;
    const Pixels pixels = Render(frame);
    // A lit red box is far above 128 and the black background far below, so the comparison reads
    // as visible or not.
    EXPECT_EQ(pixels.At(Project(frame, {-1.5f, 0, -0.5f})).r > 128, c.left) << "mask " << c.mask;
    EXPECT_EQ(pixels.At(Project(frame, {1.5f, 0, -0.5f})).r > 128, c.right) << "mask " << c.mask;
  }
}

// The picture shows which version of the mesh the GPU holds, and the cache's counters show how it
// got there. Changing the arrays without raising the revision must have no effect.
TEST_F(Gles3Meshes, AMeshIsUploadedOnceAndAgainOnlyWhenItsRevisionChanges) {
  engine::Mesh quad = FacingQuad();
  const engine::Material white = FlatMaterial(Color::White());
  const auto frameWith = [&](std::uint64_t revision) {
    RenderFrame frame = Frame(64, 64);
    LightAlong(frame, Vec3(0, 0, 1), ShadowMode::None);
    // The mesh id stays 42 throughout, so the cache sees one mesh whose revision moves on.
    frame.meshes.push_back(DrawOf(quad, glm::scale(Mat4(1), Vec3(0.5f)), &white, 42, revision));
    return frame;
  };
  // A reference, so the later checks read the current counters and not a copy from before the
  // first frame.
  const auto& stats = renderer_->meshCache().stats();
  Pixels pixels = Render(frameWith(1));
  EXPECT_TRUE(Shows(pixels.At(32, 32), Color::White(), 3));
  EXPECT_EQ(stats.buffersCreated, 1);

  // The arrays change but the revision does not: the GPU copy stands.
  for (Vec3& position : quad.positions) position += Vec3(3, 0, 0);
  pixels = Render(frameWith(1));
  // The moved quad would cover x from 1 to 2 after the scale of 0.5 and leave the middle bare.
  // White here means the old copy was drawn.
  EXPECT_TRUE(Shows(pixels.At(32, 32), Color::White(), 3));
  EXPECT_EQ(stats.buffersCreated + stats.buffersRewritten, 1);

  // A new revision is uploaded into the buffers it had (the same size fits).
  pixels = Render(frameWith(2));
  // The new revision has reached the GPU: the quad has left the middle and the background shows.
  EXPECT_TRUE(Shows(pixels.At(32, 32), Color::Black(), 1));
  EXPECT_EQ(stats.buffersCreated, 1);
  EXPECT_EQ(stats.buffersRewritten, 1);

  // A mesh that changes every frame (a rope) keeps rewriting in place; growing takes new room.
  for (std::uint64_t revision = 3; revision < 8; ++revision) Render(frameWith(revision));
  EXPECT_EQ(stats.buffersCreated, 1);
  // One rewrite for revision 2 and five more for revisions 3 to 7.
  EXPECT_EQ(stats.buffersRewritten, 6);
  // The sphere has many more vertices than the quad's four, so it cannot fit in the old buffers
  // and new ones are created.
  const engine::Mesh bigger = engine::MakeSphere(1, 24, 12);
  quad = bigger;
  Render(frameWith(8));
  EXPECT_EQ(stats.buffersCreated, 2);
}

// Two mesh ids with identical arrays share one set of buffers and so also one draw call. Once one
// of them changes it must get its own set, since writing into the shared one would change the
// other mesh too.
TEST_F(Gles3Meshes, MeshesOfEqualContentsShareBuffersUntilOneChanges) {
  const engine::Mesh first = MakeBox(Vec3(1));
  engine::Mesh second = MakeBox(Vec3(1));
  const engine::Material white = FlatMaterial(Color::White());
  RenderFrame frame = Frame(64, 64);
  frame.meshes.push_back(DrawOf(first, MeshAt({-1, 0, 0}), &white, 1));
  frame.meshes.push_back(DrawOf(second, MeshAt({1, 0, 0}), &white, 2));
  Render(frame);
  EXPECT_EQ(renderer_->meshCache().liveBuffers(), 1);
  EXPECT_EQ(renderer_->meshCache().stats().sharedByContents, 1);
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1) << "two ids of one shape draw instanced";

  // The second one changes: it moves to buffers of its own, the first keeps its shape.
  for (Vec3& position : second.positions) position *= 0.5f;
  // The cache compares revisions, not arrays, so without this step the shrunken positions would
  // not be noticed.
  frame.meshes[1].meshRevision = 2;
  const Pixels pixels = Render(frame);
  EXPECT_EQ(renderer_->meshCache().liveBuffers(), 2);
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 2);
  // Each box reaches out to x = 1.5 or -1.5 at first, and 1.45 is just inside that. At half size
  // the second box ends at 1.25, so its point shows the background.
  const Vec2 firstEdge = Project(frame, {-1.45f, 0, -0.5f});
  const Vec2 secondEdge = Project(frame, {1.45f, 0, -0.5f});
  EXPECT_GT(Brightness(pixels.At(firstEdge)), 100) << "the first box is still whole";
  EXPECT_EQ(Brightness(pixels.At(secondEdge)), 0) << "the second box shrank";
}

// The scene is drawn twice, with instancing on and then off, and compared byte by byte. Colour,
// smoothness, turn and shadow differ between the objects, so a value taken from the wrong instance
// would show.
TEST_F(Gles3Meshes, InstancedDrawsGiveTheSamePixelsAsSeparateOnes) {
  const engine::Mesh box = MakeBox(Vec3(0.6f));
  const engine::Mesh ball = engine::MakeSphere(0.4f, 16, 8);
  std::vector<engine::Material> materials;
  for (int i = 0; i < 6; ++i) materials.push_back(FlatMaterial({0.2f + 0.13f * i, 0.9f - 0.1f * i, 0.5f, 1}, 0.1f * i));
  RenderFrame frame = Frame(160, 120, Vec3(0, 4, -6));
  LightAlong(frame, Vec3(0.3f, -1, 0.4f), ShadowMode::Soft);
  const engine::Mesh floor = MakeBox(Vec3(8, 0.2f, 8));
  const engine::Material grey = FlatMaterial({0.7f, 0.7f, 0.7f, 1});
  frame.meshes.push_back(DrawOf(floor, MeshAt({0, -0.6f, 0}), &grey));
  for (int i = 0; i < 6; ++i) {
    const Mat4 world = glm::rotate(MeshAt({-2.5f + i, 0, (i % 2) * 1.0f}), 0.3f * i, Vec3(0, 1, 0));
    // Objects 2 and 5 are balls with id 21 and the other four are boxes with id 20, so the floor,
    // the boxes and the balls make three batches.
    frame.meshes.push_back(DrawOf(i % 3 == 2 ? ball : box, world, &materials[static_cast<std::size_t>(i)],
                                  i % 3 == 2 ? 21 : 20));
  }
  const Pixels instanced = Render(frame);
  // Read before the next Render, which replaces the count with its own.
  const int instancedCalls = renderer_->lastDrawCalls();
  renderer_->SetInstancing(false);
  const Pixels separate = Render(frame);
  const int separateCalls = renderer_->lastDrawCalls();

  EXPECT_EQ(instancedCalls, 6) << "floor, boxes, balls, each once into the shadow map and once on screen";
  // Seven objects, each drawn alone in two passes.
  EXPECT_EQ(separateCalls, 14);
  int largest = 0;
  for (std::size_t i = 0; i < instanced.rgba.size(); ++i) {
    largest = std::max(largest, std::abs(int(instanced.rgba[i]) - int(separate.rgba[i])));
  }
  // A difference of one step in a channel is allowed for rounding.
  EXPECT_LE(largest, 1);
}

// Blending depends on the order, so the colour in the middle shows which quad was drawn first.
TEST_F(Gles3Meshes, BlendedSurfacesComposeFromTheFarthestToTheNearest) {
  const engine::Mesh quad = FacingQuad();
  const engine::Material nearBlue = FlatMaterial({0, 0, 1, 0.5f});
  const engine::Material farRed = FlatMaterial({1, 0, 0, 0.5f});
  RenderFrame frame = Frame(64, 64);
  // No light: ambient only would dim them, so the colour comes from emission.
  engine::Material blue = nearBlue, red = farRed;
  // With a black base the ambient light has nothing to tint, while the alpha of 0.5 still sets how
  // far the emission covers what is behind.
  blue.color = {0, 0, 0, 0.5f};
  blue.emission = glm::vec3(0, 0, 1);
  red.color = {0, 0, 0, 0.5f};
  red.emission = glm::vec3(1, 0, 0);
  // Listed nearest first: the backend must still draw the far one first.
  frame.meshes.push_back(DrawOf(quad, MeshAt({0, 0, -1}), &blue));
  frame.meshes.push_back(DrawOf(quad, MeshAt({0, 0, 1}), &red));
  // Far first leaves red at 0.5, which the blue then halves to 0.25 while adding 0.5 of its own.
  // The other order would give (0.5, 0, 0.25).
  const Pixels pixels = Render(frame);
  // Over black: red * 0.5, then blue * 0.5 over that.
  EXPECT_TRUE(Shows(pixels.At(32, 32), {0.25f, 0, 0.5f, 1}, 3));
}

// A copy outlives its last use for a number of frames, so a mesh that is hidden briefly is not
// uploaded again. Only a longer absence frees it.
TEST_F(Gles3Meshes, CopiesOfMeshesNoLongerDrawnAreFreed) {
  const engine::Mesh box = MakeBox(Vec3(1));
  const engine::Mesh ball = engine::MakeSphere(0.5f, 12, 6);
  const engine::Material white = FlatMaterial(Color::White());
  RenderFrame both = Frame(16, 16);
  both.meshes.push_back(DrawOf(box, Mat4(1), &white, 1));
  both.meshes.push_back(DrawOf(ball, Mat4(1), &white, 2));
  renderer_->Draw(both);
  EXPECT_EQ(renderer_->meshCache().liveBuffers(), 2);
  RenderFrame boxOnly = both;
  // Removes the ball, which was pushed last.
  boxOnly.meshes.pop_back();
  const int frames = static_cast<int>(engine::gles3::MeshCache::kKeepFrames);
  for (int i = 0; i < frames / 2; ++i) renderer_->Draw(boxOnly);
  EXPECT_EQ(renderer_->meshCache().liveBuffers(), 2) << "a short absence keeps the copy";
  // Together with the first loop the ball has now been missing for about one and a half times
  // kKeepFrames, so its copy must be gone. The box was drawn in every frame and stays.
  for (int i = 0; i < frames; ++i) renderer_->Draw(boxOnly);
  EXPECT_EQ(renderer_->meshCache().liveBuffers(), 1);
  EXPECT_EQ(renderer_->meshCache().cachedIds(), 1);
  EXPECT_EQ(renderer_->meshCache().stats().buffersFreed, 1);
}

TEST_F(Gles3Meshes, AMalformedMeshIsSkippedWithAWarningNamingIt) {
  engine::Mesh broken = MakeBox(Vec3(1));
  // An index far past the box's last vertex would make the GPU read outside the vertex buffer, so
  // the whole mesh has to be refused.
  broken.indices.back() = 9999;
  const engine::Material white = FlatMaterial(Color::White());
  RenderFrame frame = Frame(32, 32);
  // The box is lit so that it would show up white if it were drawn after all, which makes the
  // black pixel below a real proof.
  LightAlong(frame, Vec3(0, 0, 1), ShadowMode::None);
  frame.meshes.push_back(DrawOf(broken, Mat4(1), &white, 77));
  const Pixels pixels = Render(frame);
  EXPECT_TRUE(Shows(pixels.At(16, 16), Color::Black(), 0));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "mesh 77 is not drawn: index 9999"));
  // A refused mesh must not count as a drawn instance either.
  EXPECT_EQ(renderer_->lastFrameStats().meshInstances, 0);
}

}  // namespace
}  // namespace render_test
