// The extraction stage and the null backend: what the scene turns into each frame, as every
// backend reads it. The UI part has its own suite (UiDrawTest.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/RopeSimulation.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/FrameExtractor.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MaterialTable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/TestApp.h"

using namespace engine;

namespace {

// Holds one scene, one display and one camera, plus both halves of the pipeline. Tests change the
// scene, call Draw, and read the result from the renderer's last frame, the way a backend would
// have received it.
class RenderFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current scene and main display are global pointers to this fixture's members, so
    // TearDown has to clear them before the members are gone.
    Scene::SetCurrent(&scene_);
    display_.SetSize(1080, 1920);
    Display::SetMain(&display_);
    camera_ = scene_.CreateObject("Camera")->AddComponent<Camera>();
  }
  void TearDown() override {
    Scene::SetCurrent(nullptr);
    Display::SetMain(nullptr);
  }

  // Each box has 12 triangles, which the counts below rely on. The layer is a number from 0 to 31,
  // not a mask.
  MeshRenderer* AddBox(const std::string& name, int layer, Transform* parent = nullptr) {
    GameObject* object = scene_.CreateObject(name, parent);
    object->SetLayer(layer);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetShape(MeshShape::Of(MeshShape::Kind::Box));
    return renderer;
  }
  // Extracts a frame and hands it to the null backend, as the application does.
  void Draw() {
    // The same frame_ is filled again on every call, so extraction must clear what the last frame
    // left and can reuse its memory.
    extractor_.Extract(scene_, display_, frame_);
    renderer_.Draw(frame_);
  }
  // Turns the recorded draws back into renderers, in draw order, so a test can compare them with
  // the pointers AddBox gave it.
  std::vector<const MeshRenderer*> Drawn() const {
    std::vector<const MeshRenderer*> drawn;
    for (const MeshDraw& draw : renderer_.lastFrame().meshes) drawn.push_back(draw.object->GetComponent<MeshRenderer>());
    return drawn;
  }

  Scene scene_;
  Display display_;
  Camera* camera_ = nullptr;
  FrameExtractor extractor_;
  RenderFrame frame_;
  NullRenderer renderer_;
};

TEST_F(RenderFrameTest, AnEmptyCullingMaskDrawsNothing) {
  AddBox("A", 0);
  AddBox("B", 3);
  Draw();
  EXPECT_EQ(renderer_.lastFrame().meshes.size(), 2u);
  // Two boxes of 12 triangles each.
  EXPECT_EQ(renderer_.counts().triangles, 24);
  camera_->cullingMask = 0;
  Draw();
  EXPECT_TRUE(renderer_.lastFrame().meshes.empty());
  EXPECT_EQ(renderer_.counts().triangles, 0);
  EXPECT_EQ(renderer_.lastFrame().camera.cullingMask, 0);
  // A frame with nothing in it still counts as drawn.
  EXPECT_EQ(renderer_.framesDrawn(), 2);
}

TEST_F(RenderFrameTest, OnlyLayersInTheMaskAreDrawn) {
  const MeshRenderer* board = AddBox("Board", 0);
  const MeshRenderer* plug = AddBox("Plug", 3);
  const MeshRenderer* ui = AddBox("Overlay", 5);
  // Layer 31 uses the sign bit of the int mask, the one most easily lost in a comparison.
  AddBox("Far", 31);
  struct Case {
    int mask;
    std::vector<const MeshRenderer*> drawn;
  };
  // The expected lists are in the order the boxes were created, which the draws must follow, not
  // the order of the bits in the mask.
  const std::vector<Case> cases = {
      {(1 << 3) | (1 << 5), {plug, ui}},
      {1, {board}},
      {1 << 4, {}},
      {(1 << 0) | (1 << 3), {board, plug}},
  };
  for (const Case& c : cases) {
    camera_->cullingMask = c.mask;
    Draw();
    EXPECT_EQ(Drawn(), c.drawn) << "mask " << c.mask;
    EXPECT_EQ(renderer_.counts().triangles, 12 * static_cast<int>(c.drawn.size())) << "mask " << c.mask;
    for (const MeshDraw& draw : renderer_.lastFrame().meshes) EXPECT_EQ(draw.layer, draw.object->layer());
  }
  // -1 has all 32 bits set, so the box on layer 31 is drawn as well.
  camera_->cullingMask = -1;
  Draw();
  EXPECT_EQ(renderer_.lastFrame().meshes.size(), 4u);
}

TEST_F(RenderFrameTest, InactiveObjectsAndDisabledRenderersAreSkipped) {
  const MeshRenderer* shown = AddBox("Shown", 0);
  AddBox("Hidden", 0)->gameObject().SetActive(false);
  AddBox("Off", 0)->SetEnabled(false);
  MeshRenderer* parent = AddBox("Parent", 0);
  const MeshRenderer* child = AddBox("Child", 0, &parent->transform());
  // Disabling a renderer hides only that renderer, so the child is still drawn. Deactivating the
  // object further down takes the child with it.
  parent->SetEnabled(false);
  // A renderer that was never given a shape has no mesh and must be skipped, not drawn as an empty
  // entry.
  scene_.CreateObject("Shapeless")->AddComponent<MeshRenderer>();
  Draw();
  EXPECT_EQ(Drawn(), (std::vector<const MeshRenderer*>{shown, child}));
  parent->gameObject().SetActive(false);
  Draw();
  EXPECT_EQ(Drawn(), (std::vector<const MeshRenderer*>{shown}));
  // Without a camera there is nothing to see the scene through.
  camera_->SetEnabled(false);
  Draw();
  EXPECT_FALSE(renderer_.lastFrame().hasCamera);
  EXPECT_TRUE(renderer_.lastFrame().meshes.empty());
}

TEST_F(RenderFrameTest, ParticlesOfSystemsInTheMaskAreDrawn) {
  GameObject* sparks = scene_.CreateObject("Sparks");
  sparks->SetLayer(2);
  sparks->transform().SetPosition({1, 2, 3});
  auto* system = sparks->AddComponent<ParticleSystem>();
  // Stopped and cleared so that the system adds no particles of its own and the count after Emit
  // is exact. Emit still works on a stopped system.
  system->Stop();
  system->Clear();
  Draw();
  EXPECT_TRUE(renderer_.lastFrame().particles.empty());  // nothing alive yet
  system->Emit(7);
  Draw();
  ASSERT_EQ(renderer_.lastFrame().particles.size(), 7u);
  EXPECT_EQ(renderer_.counts().particles, 7);
  for (std::size_t i = 0; i < 7; ++i) {
    const Particle& live = system->particles()[i];
    const ParticleDraw& drawn = renderer_.lastFrame().particles[i];
    EXPECT_EQ(drawn.position, live.position);
    EXPECT_EQ(drawn.size, live.size);
    EXPECT_EQ(drawn.color, live.color);
  }
  // Lets through every layer except 2, the one the sparks are on. Particles obey the mask by the
  // layer of their system's object.
  camera_->cullingMask = ~(1 << 2);
  Draw();
  EXPECT_TRUE(renderer_.lastFrame().particles.empty());
  camera_->cullingMask = -1;
  system->SetEnabled(false);
  Draw();
  EXPECT_TRUE(renderer_.lastFrame().particles.empty());
}

TEST_F(RenderFrameTest, TheCameraMarkedMainIsTheOneDrawnThrough) {
  AddBox("A", 0);
  Camera* overlay = scene_.CreateObject("Overlay Camera")->AddComponent<Camera>();
  // With an empty mask this camera sees nothing, so the mesh count tells which camera was used: 0
  // through this one, 1 through the fixture's.
  overlay->cullingMask = 0;
  overlay->isMain = true;
  Draw();
  EXPECT_TRUE(renderer_.lastFrame().meshes.empty());  // drew through the marked camera
  overlay->isMain = false;
  Draw();
  EXPECT_EQ(renderer_.lastFrame().meshes.size(), 1u);
  overlay->isMain = true;
  overlay->gameObject().SetActive(false);  // a marked camera that is off leaves the first one
  Draw();
  EXPECT_EQ(renderer_.lastFrame().meshes.size(), 1u);
  EXPECT_EQ(renderer_.framesDrawn(), 3);
}

TEST_F(RenderFrameTest, TheCameraIsTakenWithItsColourFieldOfViewAndTheDisplaysShape) {
  camera_->transform().SetPosition({0, 9, -9});
  camera_->transform().SetEulerAngles({50, 0, 0});
  camera_->fieldOfView = 80;
  camera_->clearColor = {0.2f, 0.4f, 0.6f, 1};
  camera_->cullingMask = 1;
  // Resized after the camera was made, so the frame must take the size and aspect at extraction
  // time and not the 1080 by 1920 from SetUp.
  display_.SetSize(540, 960);
  Draw();
  const RenderFrame& frame = renderer_.lastFrame();
  ASSERT_TRUE(frame.hasCamera);
  EXPECT_EQ(frame.width, 540);
  EXPECT_EQ(frame.height, 960);
  EXPECT_EQ(frame.camera.clearColor, camera_->clearColor);
  EXPECT_EQ(frame.camera.fieldOfView, 80);
  EXPECT_EQ(frame.camera.cullingMask, 1);
  EXPECT_EQ(frame.camera.position, camera_->transform().position());
  // A world point lands where the camera says it does on this display.
  const Vec3 world{0.7f, 0.2f, -1.5f};
  const Vec4 clip = frame.camera.projection * frame.camera.view * Vec4(world, 1);
  const Vec3 screen = camera_->WorldToScreenPoint(world);
  // Dividing by w gives -1 to 1 across the view, which is mapped to 0 to 540 pixels. The height is
  // flipped below because screen y grows downward: 1 in clip space is row 0.
  EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 540, screen.x, 1e-2f);
  EXPECT_NEAR((1 - clip.y / clip.w) * 0.5f * 960, screen.y, 1e-2f);
}

TEST_F(RenderFrameTest, TheLightAndItsShadowModeAreTaken) {
  Draw();
  EXPECT_FALSE(renderer_.lastFrame().light.present);
  GameObject* sun = scene_.CreateObject("Sun");
  // A light shines along its forward axis, +z, and a 90 degree turn about x carries that to (0,
  // -1, 0).
  sun->transform().SetEulerAngles({90, 0, 0});  // straight down
  auto* light = sun->AddComponent<Light>();
  light->color = {1, 0.9f, 0.8f, 1};
  light->intensity = 1.1f;
  Draw();
  const LightData& taken = renderer_.lastFrame().light;
  ASSERT_TRUE(taken.present);
  EXPECT_NEAR(glm::distance(taken.direction, Vec3(0, -1, 0)), 0, 1e-5f);
  EXPECT_EQ(taken.color, light->color);
  EXPECT_EQ(taken.intensity, 1.1f);
  // Nothing has set the shadows yet, so this is the default of a new light.
  EXPECT_EQ(taken.shadows, ShadowMode::Soft);
  light->shadows = LightShadows::None;
  Draw();
  EXPECT_EQ(renderer_.lastFrame().light.shadows, ShadowMode::None);
  light->SetEnabled(false);
  Draw();
  EXPECT_FALSE(renderer_.lastFrame().light.present);
}

TEST_F(RenderFrameTest, AMeshDrawCarriesItsPlacementMaterialAndShadow) {
  Material red, ghostly;
  red.name = "Red";
  ghostly.name = "Ghost";
  ghostly.castsShadow = false;
  // The draws point at materials inside this table, so it must outlive the frames that use it. The
  // second number in SetMaterial's pair picks the row: 0 is red, 1 is the one that casts no
  // shadow.
  auto table = std::make_shared<MaterialTable>(std::vector<Material>{red, ghostly});
  MeshRenderer* parent = AddBox("Board", 0);
  parent->transform().SetPosition({10, 0, 0});
  MeshRenderer* plug = AddBox("Plug", 0, &parent->transform());
  plug->transform().SetLocalPosition({1, 2, 3});
  plug->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  plug->SetMaterial(0, {table, 0});
  MeshRenderer* ghost = AddBox("Ghost", 0);
  ghost->SetMaterial(0, {table, 1});
  MeshRenderer* unlit = AddBox("NoShadow", 0);
  unlit->SetCastShadows(false);
  Draw();
  const std::vector<MeshDraw>& meshes = renderer_.lastFrame().meshes;
  ASSERT_EQ(meshes.size(), 4u);
  // Draws follow creation order here: Board, Plug, Ghost, NoShadow.
  EXPECT_EQ(meshes[1].object, &plug->gameObject());
  EXPECT_EQ(meshes[1].world, plug->transform().localToWorld());
  // The parent's 10 plus the local offset gives (11, 2, 3). The scale of 0.5 does not move the
  // object's own origin, and the numbers are exact, so no tolerance is needed.
  EXPECT_EQ(Vec3(meshes[1].world * Vec4(0, 0, 0, 1)), Vec3(11, 2, 3));
  EXPECT_EQ(meshes[1].mesh, plug->mesh());
  EXPECT_EQ(meshes[1].meshId, plug->mesh()->id());
  EXPECT_EQ(meshes[1].material, &table->materials()[0]);
  EXPECT_EQ(meshes[0].material, nullptr);  // the default white
  EXPECT_TRUE(meshes[1].castsShadow);
  EXPECT_FALSE(meshes[2].castsShadow);  // its material casts none
  EXPECT_FALSE(meshes[3].castsShadow);  // its renderer casts none
  // Every mesh has an id of its own.
  EXPECT_NE(meshes[0].meshId, meshes[1].meshId);
}

TEST_F(RenderFrameTest, AFrameLikeTheLastReusesItsLists) {
  for (int i = 0; i < 20; ++i) AddBox("Box" + std::to_string(i), 0);
  GameObject* sparks = scene_.CreateObject("Sparks");
  sparks->AddComponent<ParticleSystem>()->Emit(30);
  Draw();
  // The first draw sizes the lists. If the data pointers stay the same afterwards, a steady scene
  // causes no new allocation, neither in the extracted frame nor in the renderer's record of it.
  const MeshDraw* meshes = frame_.meshes.data();
  const ParticleDraw* particles = frame_.particles.data();
  const MeshDraw* recorded = renderer_.lastFrame().meshes.data();
  for (int frame = 0; frame < 5; ++frame) {
    Draw();
    EXPECT_EQ(frame_.meshes.data(), meshes);
    EXPECT_EQ(frame_.particles.data(), particles);
    EXPECT_EQ(renderer_.lastFrame().meshes.data(), recorded);
  }
  EXPECT_EQ(frame_.meshes.size(), 20u);
}

TEST_F(RenderFrameTest, ARopeShowsItsTubeUnderOneIdWithANewRevisionEachStep) {
  GameObject* board = scene_.CreateObject("Board");
  board->transform().SetPosition({10, 0, 0});
  GameObject* a = scene_.CreateObject("PlugA", &board->transform());
  GameObject* b = scene_.CreateObject("PlugB", &board->transform());
  a->transform().SetLocalPosition({-1, 0.5f, 0});
  b->transform().SetLocalPosition({1, 0.5f, 0});
  GameObject* ropeObject = scene_.CreateObject("Rope", &board->transform());
  // Left without a shape on purpose: the rope puts its tube only into a renderer that has none.
  MeshRenderer* body = ropeObject->AddComponent<MeshRenderer>();
  auto* rope = ropeObject->AddComponent<RopeSimulation>();
  rope->anchors = {&a->transform(), &b->transform()};
  rope->segmentLength = 0.1f;
  // The rope makes its tube and hands it to the renderer when it starts, so this has to come
  // before the first step.
  scene_.RunStarts();
  ASSERT_NE(rope->tube(), nullptr);
  EXPECT_EQ(body->mesh(), rope->tube());
  Physics::StepRopes(scene_, 0.02f);
  Draw();
  ASSERT_EQ(renderer_.lastFrame().meshes.size(), 1u);
  // Copied and not held by reference, because the next Draw overwrites the last frame and the two
  // draws are compared below.
  const MeshDraw first = renderer_.lastFrame().meshes[0];
  EXPECT_EQ(first.mesh, rope->tube());
  // The tube is in the rope object's space: through the draw's world matrix its rings sit
  // around the rope's world points.
  const Vec3 end = Vec3(first.world * Vec4(first.mesh->bounds().center(), 1));
  // The plugs are at world x 9 and 11, so the middle of the tube is near 10. Using local points
  // without the world matrix would give about 0.
  EXPECT_NEAR(end.x, 10, 0.05f);
  b->transform().SetLocalPosition({1.5f, 0.5f, 0});
  Physics::StepRopes(scene_, 0.02f);
  Draw();
  const MeshDraw& second = renderer_.lastFrame().meshes[0];
  // The id stays because it is the same mesh, while the revision changes to tell a backend that
  // its copy of the vertices is out of date.
  EXPECT_EQ(second.meshId, first.meshId);
  EXPECT_NE(second.meshRevision, first.meshRevision);
  // The plug is now at 10 + 1.5 = 11.5. The last vertex lies on the tube's surface and not on its
  // center line, so it may be off by up to the radius.
  EXPECT_NEAR(Vec3(second.world * Vec4(second.mesh->positions.back(), 1)).x, 11.5f, rope->tubeRadius + 1e-4f);
  // Carried along whole with its board the rope keeps its tube: nothing new to upload.
  for (int i = 0; i < 400; ++i) Physics::StepRopes(scene_, 0.02f);  // it comes to rest
  const std::uint64_t resting = rope->tube()->revision();
  // Switched off so that the move of the board cannot set the rope swinging, which would give the
  // tube a new shape and a new revision.
  rope->SetSimulating(false);
  board->transform().SetPosition({-3, 0, 0});
  Physics::StepRopes(scene_, 0.02f);
  Draw();
  EXPECT_EQ(renderer_.lastFrame().meshes[0].meshRevision, resting);
  // The board at -3 plus the plug's local 1.5 gives -1.5: only the world matrix has changed.
  EXPECT_NEAR(Vec3(renderer_.lastFrame().meshes[0].world * Vec4(rope->tube()->positions.back(), 1)).x, -1.5f,
              rope->tubeRadius + 1e-3f);
}

TEST_F(RenderFrameTest, ARopesTubeIsBuiltWhenDrawnNotAtEveryStep) {
  GameObject* board = scene_.CreateObject("Board");
  GameObject* a = scene_.CreateObject("PlugA", &board->transform());
  GameObject* b = scene_.CreateObject("PlugB", &board->transform());
  b->transform().SetLocalPosition({1, 0, 0});
  GameObject* ropeObject = scene_.CreateObject("Rope", &board->transform());
  ropeObject->AddComponent<MeshRenderer>();
  auto* rope = ropeObject->AddComponent<RopeSimulation>();
  rope->anchors = {&a->transform(), &b->transform()};
  scene_.RunStarts();
  Physics::StepRopes(scene_, 0.02f);
  Draw();
  ASSERT_EQ(renderer_.lastFrame().meshes.size(), 1u);
  // The mesh pointer is kept so that the revision can be read from the mesh itself below, without
  // asking the rope for its tube.
  const Mesh* tube = renderer_.lastFrame().meshes[0].mesh;
  const std::uint64_t drawn = tube->revision();
  // Steps nobody draws leave the tube alone, however far the rope swings.
  b->transform().SetLocalPosition({2, 0, 0});
  // Moving the plug from 1 to 2 makes the rope change shape in these steps, so an unchanged
  // revision means that the building was put off, not that there was nothing to build.
  for (int i = 0; i < 5; ++i) Physics::StepRopes(scene_, 0.02f);
  EXPECT_EQ(tube->revision(), drawn);
  // The board moves on after the last step: the next frame's tube is that step's rope, carried
  // along with its object, as if it had been built at the step.
  board->transform().SetPosition({0, 3, 0});
  Draw();
  const MeshDraw& next = renderer_.lastFrame().meshes[0];
  EXPECT_NE(next.meshRevision, drawn);
  const Vec3 end = Vec3(next.world * Vec4(next.mesh->positions.back(), 1));
  // The rope's points are world positions from the last step, before the board rose by 3, so that
  // move is added by hand to get where the end should be drawn.
  const Vec3 expected = rope->points().back() + Vec3(0, 3, 0);
  EXPECT_NEAR(glm::length(end - expected), 0.0f, rope->tubeRadius + 1e-4f);
}

TEST_F(RenderFrameTest, ARopeLeavesARendererWithAShapeOfItsOwnAlone) {
  GameObject* a = scene_.CreateObject("PlugA");
  GameObject* b = scene_.CreateObject("PlugB");
  b->transform().SetPosition({1, 0, 0});
  // This renderer has its box before the rope is added, so the rope must make no tube and leave
  // the 12 triangles in place.
  MeshRenderer* body = AddBox("Rope", 0);
  auto* rope = body->gameObject().AddComponent<RopeSimulation>();
  rope->anchors = {&a->transform(), &b->transform()};
  scene_.RunStarts();
  Physics::StepRopes(scene_, 0.02f);
  EXPECT_EQ(rope->tube(), nullptr);
  EXPECT_EQ(body->mesh()->triangleCount(), 12);
}

TEST(RenderFrameApp, AGameNobodyWatchesExtractsNoFrames) {
  // The echo setting is global to the process, so it is switched back on at the end for the tests
  // that follow.
  Log::SetEcho(false);
  AppConfig config;
  config.dataDir = testing_support::FreshFolder("render-frame-unseen");
  config.assetRoot = config.dataDir / "assets";
  config.unseenFrames = true;
  HeadlessApp app(config);
  // There is a camera to draw through, so the missing frames below come from nobody wanting them
  // and not from an empty scene.
  app.scene().CreateObject("Camera")->AddComponent<Camera>();
  app.AdvanceFrames(2);
  EXPECT_FALSE(app.renderer().wantsFrames());
  EXPECT_FALSE(app.lastFrame().hasCamera);
  // The count is not part of the general renderer interface used here, so the cast relies on the
  // headless application running the null backend.
  EXPECT_EQ(static_cast<const NullRenderer&>(app.renderer()).framesDrawn(), 0);
  Log::SetEcho(true);
}

TEST(RenderFrameApp, TheApplicationDrawsEachFrameItExtracts) {
  Log::SetEcho(false);
  auto app = testing_support::MakeApp("render-frame-app");
  // An unusual clear color, so finding it in the last frame shows that this camera was really
  // extracted.
  app->scene().CreateObject("Camera")->AddComponent<Camera>()->clearColor = {0.3f, 0.2f, 0.1f, 1};
  app->AdvanceFrames(2);
  EXPECT_TRUE(app->lastFrame().hasCamera);
  EXPECT_EQ(app->lastFrame().camera.clearColor, (Color{0.3f, 0.2f, 0.1f, 1}));
  EXPECT_EQ(app->lastFrame().width, app->display().width());
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
  EXPECT_FALSE(app->renderer().ReadPixels(&pixels, &width, &height));  // the null backend keeps none
  Log::SetEcho(true);
}

}  // namespace
