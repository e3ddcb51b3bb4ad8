/*
 * Builds small scenes by hand and checks ray casts against distances worked out on paper, first on
 * one collider at a time and then through the scene-wide Physics::Raycast. The parameterized
 * suites share one shape: a row of a table describes an object and a ray, the test body builds it
 * in a fresh Scene, and the result is compared in world units. The fixture with three boxes then
 * covers which collider wins and which are skipped. The last tests leave geometry behind and check
 * that the physics components are registered by name and can be filled from template text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/asset/TemplateReader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/RopeSimulation.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Defaults to the identity, so {} means an object at the origin and {{0, 0, 8}} moves it without
// turning or scaling it. Angles are in degrees.
struct Placement {
  Vec3 position{0, 0, 0};
  Vec3 euler{0, 0, 0};
  Vec3 scale{1, 1, 1};
};

// The values are set as local ones, so under a parent they are relative to it and the parent's
// turn and scale come on top.
GameObject* Place(Scene& scene, const std::string& name, const Placement& at, Transform* parent = nullptr) {
  GameObject* object = scene.CreateObject(name, parent);
  object->transform().SetLocalPosition(at.position);
  object->transform().SetLocalEulerAngles(at.euler);
  object->transform().SetLocalScale(at.scale);
  return object;
}

// The size is the full edge length in the object's own space: a size of 1 reaches 0.5 to either
// side of the center before scaling.
BoxCollider* AddBox(GameObject* object, Vec3 center = Vec3(0), Vec3 size = Vec3(1)) {
  auto* box = object->AddComponent<BoxCollider>();
  box->center = center;
  box->size = size;
  return box;
}

// Normalizing makes a distance along the ray a world length, so rows may give directions such as
// {1, 0, 1}. A zero direction has no unit form and must not be passed.
Ray RayFrom(Vec3 origin, Vec3 direction) { return Ray{origin, glm::normalize(direction)}; }

constexpr float kHalfDiagonal = 0.70710678f;  // half the diagonal of a unit square

// The center and size are in the object's local space, before its scale, while the ray and the
// expected distance are in world space.
struct BoxCase {
  const char* name;
  Placement placement;
  Vec3 center;
  Vec3 size;
  Ray ray;
  float expected;
};

class PhysicsBoxHit : public ::testing::TestWithParam<BoxCase> {};

TEST_P(PhysicsBoxHit, HitsAtTheExpectedDistance) {
  const BoxCase& c = GetParam();
  Scene scene;
  BoxCollider* box = AddBox(Place(scene, "Box", c.placement), c.center, c.size);
  // Starts at a value no hit can have, so a cast that returns true without writing the distance
  // fails the comparison below.
  float distance = -1;
  ASSERT_TRUE(box->Raycast(c.ray, Physics::Infinity, &distance));
  EXPECT_NEAR(distance, c.expected, 1e-4f);
}

// Each expected value is the way from the ray's start to the first face. With scaledAlongZ the
// half depth is 0.5 * 4 = 2, so 10 - 2 = 8. With centerIsScaled the center moves to z = 1 * 2 = 2
// and the half depth is 1, so the front face is at z = 1 and 5 + 1 = 6. The slanted ray meets the
// box at its edge (-0.5, -0.5), 4.5 along both axes, about 6.364 in all. A ray that starts inside
// hits at 0.
INSTANTIATE_TEST_SUITE_P(
    PhysicsBox, PhysicsBoxHit,
    ::testing::Values(
        BoxCase{"unit", {}, Vec3(0), Vec3(1), RayFrom({0, 0, -5}, {0, 0, 1}), 4.5f},
        BoxCase{"sized", {}, Vec3(0), Vec3(1, 1, 3), RayFrom({0, 0, -5}, {0, 0, 1}), 3.5f},
        BoxCase{"scaledAlongZ", {{0, 0, 0}, {0, 0, 0}, {2, 1, 4}}, Vec3(0), Vec3(1), RayFrom({0, 0, -10}, {0, 0, 1}), 8.0f},
        BoxCase{"scaledAlongX", {{0, 0, 0}, {0, 0, 0}, {2, 1, 4}}, Vec3(0), Vec3(1), RayFrom({-10, 0, 0}, {1, 0, 0}), 9.0f},
        BoxCase{"turned45", {{0, 0, 0}, {0, 45, 0}, {1, 1, 1}}, Vec3(0), Vec3(1), RayFrom({-5, 0, 0}, {1, 0, 0}), 5.0f - kHalfDiagonal},
        // Beside an upright unit box, but the turned box reaches out to the ray.
        BoxCase{"turnedCorner", {{0, 0, 0}, {0, 45, 0}, {1, 1, 1}}, Vec3(0), Vec3(1), RayFrom({0.6f, 0, -5}, {0, 0, 1}),
                5.0f - (kHalfDiagonal - 0.6f)},
        // Stretched along local x, then turned so local x lies along world z.
        BoxCase{"turnedAndScaledZ", {{0, 0, 0}, {0, 90, 0}, {2, 1, 1}}, Vec3(0), Vec3(1), RayFrom({0, 0, -5}, {0, 0, 1}), 4.0f},
        BoxCase{"turnedAndScaledX", {{0, 0, 0}, {0, 90, 0}, {2, 1, 1}}, Vec3(0), Vec3(1), RayFrom({-5, 0, 0}, {1, 0, 0}), 4.5f},
        BoxCase{"movedWithCenter", {{3, 0, 0}, {0, 0, 0}, {1, 1, 1}}, Vec3(0, 1, 0), Vec3(1), RayFrom({3, 1.2f, -5}, {0, 0, 1}), 4.5f},
        BoxCase{"centerIsScaled", {{0, 0, 0}, {0, 0, 0}, {1, 1, 2}}, Vec3(0, 0, 1), Vec3(1), RayFrom({0, 0, -5}, {0, 0, 1}), 6.0f},
        BoxCase{"fromInside", {}, Vec3(0), Vec3(1), RayFrom({0, 0.2f, 0}, {0, 0, 1}), 0.0f},
        BoxCase{"slanted", {}, Vec3(0), Vec3(1), RayFrom({-5, 0, -5}, {1, 0, 1}), (5.0f - 0.5f) * std::sqrt(2.0f)}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PhysicsBoxTest, ParentScaleAndTurnApply) {
  Scene scene;
  GameObject* board = Place(scene, "Board", {{0, 1, 0}, {0, 90, 0}, {3, 3, 3}});
  BoxCollider* box = AddBox(Place(scene, "Plug", {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}}, &board->transform()));
  // The child sits 3 m from the board along the board's turned x (world -z), 3 m wide.
  float distance = -1;
  ASSERT_TRUE(box->Raycast(RayFrom({0, 1, -10}, {0, 0, 1}), Physics::Infinity, &distance));
  // The box is centered at z = -3 and reaches 1.5 toward the ray, so its near face is at -4.5,
  // which is 5.5 from the start at -10.
  EXPECT_NEAR(distance, 10.0f - 3.0f - 1.5f, 1e-4f);
}

// The sphere flag picks the collider type. Both types keep their default center and size here, so
// only the placement, the ray and the limit vary.
struct MissCase {
  const char* name;
  bool sphere;
  Placement placement;
  Ray ray;
  float maxDistance;
};

class PhysicsMiss : public ::testing::TestWithParam<MissCase> {};

TEST_P(PhysicsMiss, ReportsNoHit) {
  const MissCase& c = GetParam();
  Scene scene;
  GameObject* object = Place(scene, "Shape", c.placement);
  // Held by the base type so that one check covers both shapes: either must return false and leave
  // the output untouched.
  Collider* collider = nullptr;
  if (c.sphere) {
    collider = object->AddComponent<SphereCollider>();
  } else {
    collider = AddBox(object);
  }
  float distance = -1;
  EXPECT_FALSE(collider->Raycast(c.ray, c.maxDistance, &distance));
  EXPECT_EQ(distance, -1) << "a miss leaves the distance alone";
}

// Most rows pass the shape by a small margin. The box turned by 45 degrees reaches 0.707, less
// than 0.75, and the one shrunk to half width reaches 0.25, less than 0.3. At (0.45, 0.45) the ray
// is 0.636 from the axis, outside the sphere's 0.5 although inside the cube around it. The limit
// of 4.4 ends just short of the surface at 4.5. A box flattened to no height is missed even by a
// ray lying in its plane, and so is a sphere scaled to nothing.
INSTANTIATE_TEST_SUITE_P(
    PhysicsMisses, PhysicsMiss,
    ::testing::Values(
        MissCase{"boxBehind", false, {}, RayFrom({0, 0, -5}, {0, 0, -1}), Physics::Infinity},
        MissCase{"boxBeside", false, {}, RayFrom({0.6f, 0, -5}, {0, 0, 1}), Physics::Infinity},
        MissCase{"boxBesideTurned", false, {{0, 0, 0}, {0, 45, 0}, {1, 1, 1}}, RayFrom({0.75f, 0, -5}, {0, 0, 1}), Physics::Infinity},
        MissCase{"boxBesideShrunk", false, {{0, 0, 0}, {0, 0, 0}, {0.5f, 1, 1}}, RayFrom({0.3f, 0, -5}, {0, 0, 1}), Physics::Infinity},
        MissCase{"boxParallelOutside", false, {}, RayFrom({0, 0.6f, -5}, {0, 0, 1}), Physics::Infinity},
        MissCase{"boxTooFar", false, {}, RayFrom({0, 0, -5}, {0, 0, 1}), 4.4f},
        MissCase{"boxFlattened", false, {{0, 0, 0}, {0, 0, 0}, {1, 0, 1}}, RayFrom({0, 0, -5}, {0, 0, 1}), Physics::Infinity},
        MissCase{"sphereBehind", true, {}, RayFrom({0, 0, -5}, {0, 0, -1}), Physics::Infinity},
        MissCase{"sphereBeside", true, {}, RayFrom({0.51f, 0, -5}, {0, 0, 1}), Physics::Infinity},
        MissCase{"sphereCornerOfItsBox", true, {}, RayFrom({0.45f, 0.45f, -5}, {0, 0, 1}), Physics::Infinity},
        MissCase{"sphereTooFar", true, {}, RayFrom({0, 0, -5}, {0, 0, 1}), 4.4f},
        MissCase{"sphereZeroScale", true, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, RayFrom({0, 0, -5}, {0, 0, 1}), Physics::Infinity}),
    [](const auto& row) { return std::string(row.param.name); });

// The center follows the object's whole transform, but the radius stays a single number, so an
// uneven scale still gives a round sphere and not an ellipsoid.
struct SphereCase {
  const char* name;
  Placement placement;
  Vec3 center;
  float radius;
  Ray ray;
  float expected;
};

class PhysicsSphereHit : public ::testing::TestWithParam<SphereCase> {};

TEST_P(PhysicsSphereHit, HitsAtTheExpectedDistance) {
  const SphereCase& c = GetParam();
  Scene scene;
  auto* sphere = Place(scene, "Ball", c.placement)->AddComponent<SphereCollider>();
  sphere->center = c.center;
  sphere->radius = c.radius;
  float distance = -1;
  ASSERT_TRUE(sphere->Raycast(c.ray, Physics::Infinity, &distance));
  EXPECT_NEAR(distance, c.expected, 1e-4f);
}

// A scale of {1, 3, 2} gives a radius of 0.5 * 3 = 1.5, so both rays from 10 away hit at 8.5. In
// offCenterTurned the 90 degree turn carries local +x to world -z, which puts the center at z =
// -1, right on the ray. The grazing ray passes 0.6 from the center of a unit sphere, so it enters
// sqrt(1 - 0.36) = 0.8 before the midpoint.
INSTANTIATE_TEST_SUITE_P(
    PhysicsSphere, PhysicsSphereHit,
    ::testing::Values(
        SphereCase{"unit", {}, Vec3(0), 0.5f, RayFrom({0, 0, -5}, {0, 0, 1}), 4.5f},
        // The radius grows with the largest scale axis, whichever way the ray comes in.
        SphereCase{"largestAxis", {{0, 0, 0}, {0, 0, 0}, {1, 3, 2}}, Vec3(0), 0.5f, RayFrom({0, 0, -10}, {0, 0, 1}), 8.5f},
        SphereCase{"largestAxisSideways", {{0, 0, 0}, {0, 0, 0}, {1, 3, 2}}, Vec3(0), 0.5f, RayFrom({-10, 0, 0}, {1, 0, 0}), 8.5f},
        SphereCase{"offCenterScaled", {{0, 0, 0}, {0, 0, 0}, {2, 2, 2}}, Vec3(1, 0, 0), 0.5f, RayFrom({2, 0, -10}, {0, 0, 1}), 9.0f},
        SphereCase{"offCenterTurned", {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}}, Vec3(1, 0, 0), 0.5f, RayFrom({-10, 0, -1}, {1, 0, 0}), 9.5f},
        SphereCase{"grazing", {}, Vec3(0), 1.0f, RayFrom({0, 0.6f, -5}, {0, 0, 1}), 5.0f - 0.8f},
        SphereCase{"fromInside", {}, Vec3(0), 1.0f, RayFrom({0, 0, 0.5f}, {0, 0, 1}), 0.0f}),
    [](const auto& row) { return std::string(row.param.name); });

// Three boxes in a row along +z, made far-first so scene order and distance order differ.
class PhysicsRaycastTest : public ::testing::Test {
 protected:
  // The near faces lie at z = 1.5, 4.5 and 7.5, so from the ray's start at z = -1 the boxes are
  // hit at 2.5, 5.5 and 8.5.
  void SetUp() override {
    far = Place(scene, "Far", {{0, 0, 8}});
    near = Place(scene, "Near", {{0, 0, 2}});
    middle = Place(scene, "Middle", {{0, 0, 5}});
    farBox = AddBox(far);
    nearBox = AddBox(near);
    middleBox = AddBox(middle);
  }
  // Casts the fixture's one fixed ray. The defaults set no limit and let through all layers, so a
  // test names only what it restricts.
  bool Cast(RaycastHit* hit, float maxDistance = Physics::Infinity, int mask = Physics::AllLayers) {
    return Physics::Raycast(scene, ray, hit, maxDistance, mask);
  }

  Scene scene;
  GameObject* far = nullptr;
  GameObject* near = nullptr;
  GameObject* middle = nullptr;
  BoxCollider* farBox = nullptr;
  BoxCollider* nearBox = nullptr;
  BoxCollider* middleBox = nullptr;
  // Starting at z = -1 and not at the origin keeps the distance and the z of the hit point apart:
  // 2.5 against 1.5 for the near box.
  Ray ray = RayFrom({0, 0, -1}, {0, 0, 1});
};

TEST_F(PhysicsRaycastTest, NearestOfSeveral) {
  RaycastHit hit;
  ASSERT_TRUE(Cast(&hit));
  EXPECT_EQ(hit.collider, nearBox);
  EXPECT_EQ(hit.object, near);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_NEAR(glm::length(hit.point - Vec3(0, 0, 1.5f)), 0.0f, 1e-4f);
}

TEST_F(PhysicsRaycastTest, SpheresAndBoxesCompete) {
  auto* ball = Place(scene, "Ball", {{0, 0, 1}})->AddComponent<SphereCollider>();
  // The ball's surface is at z = 1 - 0.25 = 0.75, so it is hit at 1.75, ahead of the near box at
  // 2.5.
  ball->radius = 0.25f;
  RaycastHit hit;
  ASSERT_TRUE(Cast(&hit));
  EXPECT_EQ(hit.collider, ball);
  EXPECT_NEAR(hit.distance, 1.75f, 1e-4f);
}

TEST_F(PhysicsRaycastTest, MaxDistanceCutsOff) {
  RaycastHit hit;
  EXPECT_FALSE(Cast(&hit, 2.4f));
  // The positions and the limit are exact in binary floating point, so equality can be tested here
  // without a tolerance.
  EXPECT_TRUE(Cast(&hit, 2.5f)) << "a hit exactly at the limit counts";
  EXPECT_TRUE(Cast(nullptr)) << "the hit record is optional";
}

TEST_F(PhysicsRaycastTest, InactiveObjectIsNotHit) {
  near->SetActive(false);
  RaycastHit hit;
  ASSERT_TRUE(Cast(&hit));
  EXPECT_EQ(hit.collider, middleBox);
}

TEST_F(PhysicsRaycastTest, ChildOfInactiveParentIsNotHit) {
  GameObject* tray = Place(scene, "Tray", {});
  // The child itself stays active. Its front face is at z = 0, only 1 from the ray's start, so it
  // would win if the parent's state were not taken into account.
  AddBox(Place(scene, "Closest", {{0, 0, 0.5f}}, &tray->transform()));
  tray->SetActive(false);
  RaycastHit hit;
  ASSERT_TRUE(Cast(&hit));
  EXPECT_EQ(hit.collider, nearBox);
}

TEST_F(PhysicsRaycastTest, DisabledColliderIsNotHit) {
  nearBox->SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(Cast(&hit));
  EXPECT_EQ(hit.collider, middleBox);
  middleBox->SetEnabled(false);
  farBox->SetEnabled(false);
  EXPECT_FALSE(Cast(&hit));
}

TEST_F(PhysicsRaycastTest, DestroyedObjectIsNotHitBeforeItIsFreed) {
  // Nothing calls FreeDestroyed here: an object waiting to be freed must drop out of casts as soon
  // as it is destroyed.
  scene.Destroy(near);
  RaycastHit hit;
  ASSERT_TRUE(Cast(&hit));
  EXPECT_EQ(hit.collider, middleBox);
}

TEST_F(PhysicsRaycastTest, EachCastSeesTheSceneAsItIsNow) {
  // Casts every frame between changes: each must see what changed since the one before.
  RaycastHit hit;
  // Gives null on a miss, because the shared hit record may still hold the collider of an earlier
  // cast.
  const auto nearest = [&]() -> const Collider* { return Cast(&hit) ? hit.collider : nullptr; };
  EXPECT_EQ(nearest(), nearBox);
  near->SetActive(false);
  EXPECT_EQ(nearest(), middleBox);
  near->SetActive(true);
  EXPECT_EQ(nearest(), nearBox);
  nearBox->SetEnabled(false);  // enabling leaves the hierarchy as it is
  EXPECT_EQ(nearest(), middleBox);
  auto* closer = AddBox(Place(scene, "Closer", {{0, 0, 1}}));
  EXPECT_EQ(nearest(), closer);
  // Changing the layer adds and removes nothing, yet the next cast must already sort the collider
  // by its new layer.
  closer->gameObject().SetLayer(4);
  EXPECT_EQ(Cast(&hit, Physics::Infinity, 1 << 4) ? hit.collider : nullptr, closer);
  // Every layer but 4 is let through. The near box is still disabled from above, so the middle one
  // is next.
  EXPECT_EQ(Cast(&hit, Physics::Infinity, ~(1 << 4)) ? hit.collider : nullptr, middleBox);
  // Destroy is given the collider here and an object further down, so both ways of removing a
  // shape are covered.
  scene.Destroy(closer);
  EXPECT_EQ(nearest(), middleBox);
  scene.Destroy(middle);
  // Now the destroyed items are really freed, so a cast that kept old pointers would show up in
  // the next line. Do not use middle or closer after this.
  scene.FreeDestroyed();
  EXPECT_EQ(nearest(), farBox);
}

// A mask has one bit per layer number: 1 << 5 lets through layer 5 alone. The far box keeps layer
// 0, layer 7 is empty, and a mask of 0 lets nothing through.
TEST_F(PhysicsRaycastTest, LayerMaskPicksLayers) {
  near->SetLayer(3);
  middle->SetLayer(5);
  struct Row {
    int mask;
    const BoxCollider* expected;
  };
  const Row rows[] = {
      {Physics::AllLayers, nearBox},
      {~(1 << 3), middleBox},
      {1 << 5, middleBox},
      {1 << 3, nearBox},
      {1 << 0, farBox},
      {1 << 7, nullptr},
      {0, nullptr},
  };
  for (const Row& row : rows) {
    RaycastHit hit;
    const bool found = Cast(&hit, Physics::Infinity, row.mask);
    EXPECT_EQ(found, row.expected != nullptr) << "mask " << row.mask;
    if (found) {
      EXPECT_EQ(hit.collider, row.expected) << "mask " << row.mask;
    }
  }
}

// The rival boxes sit at the same place, so the distances are equal and only the visiting order
// can decide. Each winner is then disabled to show who comes next.
TEST(PhysicsTieTest, TieGoesToFirstInDepthFirstOrder) {
  Scene scene;
  GameObject* first = Place(scene, "First", {});
  BoxCollider* secondRootBox = AddBox(Place(scene, "Second", {{0, 0, 2}}));
  // Made last, but depth-first order visits the first root's child before the second root.
  BoxCollider* childBox = AddBox(Place(scene, "Child", {{0, 0, 2}}, &first->transform()));
  const Ray ray = RayFrom({0, 0, -1}, {0, 0, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(scene, ray, &hit));
  EXPECT_EQ(hit.collider, childBox);
  childBox->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(scene, ray, &hit));
  EXPECT_EQ(hit.collider, secondRootBox);
  // Two colliders on one object: the first added wins.
  BoxCollider* alsoOnSecond = AddBox(&secondRootBox->gameObject());
  ASSERT_TRUE(Physics::Raycast(scene, ray, &hit));
  EXPECT_EQ(hit.collider, secondRootBox);
  secondRootBox->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(scene, ray, &hit));
  EXPECT_EQ(hit.collider, alsoOnSecond);
}

TEST(PhysicsRegistrationTest, RegistersTheFourComponentsWithTheirFields) {
  // The registry is shared by the whole process and the next test registers into it again, so
  // registering twice must work.
  RegisterPhysicsComponents();
  struct Row {
    const char* type;
    const char* field;
  };
  const Row rows[] = {
      {"BoxCollider", "center"},      {"BoxCollider", "size"},         {"SphereCollider", "radius"},
      {"RigidBody", "mass"},          {"RigidBody", "useGravity"},     {"RigidBody", "isKinematic"},
      {"RigidBody", "drag"},          {"RigidBody", "freezePosition"}, {"RigidBody", "freezeRotation"},
      {"RopeSimulation", "anchors"},  {"RopeSimulation", "segmentLength"}, {"RopeSimulation", "pointsPerSpan"},
      {"RopeSimulation", "gravity"},  {"RopeSimulation", "damping"},   {"RopeSimulation", "iterations"},
      {"RopeSimulation", "simulate"},
  };
  for (const Row& row : rows) {
    const ComponentType* type = FieldRegistry::Instance().Find(row.type);
    // Stops the test on an unknown name, since the pointer is used right below.
    ASSERT_NE(type, nullptr) << row.type;
    EXPECT_TRUE(type->creatable()) << row.type;
    EXPECT_NE(type->FindField(row.field), nullptr) << row.type << "." << row.field;
  }
}

TEST(PhysicsRegistrationTest, TemplateFillsTheFields) {
  RegisterEngineComponents();
  RegisterPhysicsComponents();
  // The anchors name their targets with $ref and must end up as the transforms of those sibling
  // objects. The body gives no useGravity, which shows what happens to a field the template leaves
  // out.
  const char* text = R"({
    "name": "Set",
    "children": [
      { "name": "PlugA", "components": [
          { "type": "BoxCollider", "fields": { "center": [0, 0.5, 0], "size": [1, 2, 3] } },
          { "type": "RigidBody", "fields": { "mass": 2.5, "isKinematic": true,
                                             "freezeRotation": [true, false, true] } } ] },
      { "name": "PlugB", "components": [ { "type": "SphereCollider", "fields": { "radius": 0.3 } } ] },
      { "name": "Rope", "components": [
          { "type": "RopeSimulation", "fields": {
              "anchors": [ {"$ref": "PlugA"}, {"$ref": "PlugB"} ], "segmentLength": 0.05,
              "pointsPerSpan": 12, "gravity": [0, -5, 0], "damping": 0.1, "iterations": 4,
              "simulate": false } } ] } ]
  })";
  std::string error;
  auto tree = ReadTemplateText(text, "inline/set", {}, &error);
  ASSERT_NE(tree, nullptr) << error;
  // The pointers taken from here on lead into the tree, so it has to stay alive until the last
  // check.
  GameObject* root = tree->root();
  const auto* box = root->transform().Find("PlugA")->gameObject().GetComponent<BoxCollider>();
  const auto* body = root->transform().Find("PlugA")->gameObject().GetComponent<RigidBody>();
  const auto* ball = root->transform().Find("PlugB")->gameObject().GetComponent<SphereCollider>();
  const auto* rope = root->transform().Find("Rope")->gameObject().GetComponent<RopeSimulation>();
  ASSERT_TRUE(box && body && ball && rope);
  EXPECT_EQ(box->center, Vec3(0, 0.5f, 0));
  EXPECT_EQ(box->size, Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(body->mass, 2.5f);
  EXPECT_TRUE(body->isKinematic);
  // Absent from the template, so it keeps the component's own default.
  EXPECT_TRUE(body->useGravity);
  EXPECT_EQ(body->freezeRotation, (std::array<bool, 3>{true, false, true}));
  EXPECT_FLOAT_EQ(ball->radius, 0.3f);
  ASSERT_EQ(rope->anchors.size(), 2u);
  EXPECT_EQ(rope->anchors[0].get(), root->transform().Find("PlugA"));
  EXPECT_EQ(rope->anchors[1].get(), root->transform().Find("PlugB"));
  EXPECT_FLOAT_EQ(rope->segmentLength, 0.05f);
  EXPECT_EQ(rope->pointsPerSpan, 12);
  EXPECT_EQ(rope->gravity, Vec3(0, -5, 0));
  EXPECT_FLOAT_EQ(rope->damping, 0.1f);
  EXPECT_EQ(rope->iterations, 4);
  EXPECT_FALSE(rope->simulating());
}

}  // namespace
