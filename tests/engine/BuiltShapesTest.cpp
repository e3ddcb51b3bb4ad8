#include <gtest/gtest.h>

#include "engine/render/BuiltShapes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

MeshShape Sphere(float radius) {
  MeshShape shape = MeshShape::Of(MeshShape::Kind::Sphere);
  shape.radius = radius;
  return shape;
}

void ExpectSameMesh(const Mesh& got, const Mesh& wanted) {
  EXPECT_EQ(got.positions, wanted.positions);
  EXPECT_EQ(got.normals, wanted.normals);
  EXPECT_EQ(got.uvs, wanted.uvs);
  EXPECT_EQ(got.indices, wanted.indices);
  EXPECT_EQ(got.bounds().min, wanted.bounds().min);
  EXPECT_EQ(got.bounds().max, wanted.bounds().max);
}

}  // namespace

TEST(BuiltShapes, HandsOutWhatBuildingTheShapeGives) {
  MeshShape rounded = MeshShape::Of(MeshShape::Kind::RoundedBox);
  rounded.size = {2, 0.3f, 1};
  MeshShape prism = MeshShape::Of(MeshShape::Kind::Prism);
  prism.outline = {{0, 0}, {1, 0}, {0, 1}};
  BuiltShapes shapes;
  for (const MeshShape& shape : {MeshShape::Of(MeshShape::Kind::Box), rounded, Sphere(0.5f), Sphere(0.25f), prism,
                                 MeshShape{}}) {
    SCOPED_TRACE(static_cast<int>(shape.kind));
    ExpectSameMesh(shapes.Of(shape), shape.Build());
    ExpectSameMesh(shapes.Of(shape), shape.Build());  // asked again, from the kept one
  }
  // Shapes that differ in one member only are told apart.
  EXPECT_NE(shapes.Of(Sphere(0.5f)).positions, shapes.Of(Sphere(0.25f)).positions);
}

TEST(BuiltShapes, KeepsTheShapesAskedForLastAndBuildsAnOlderOneAgain) {
  BuiltShapes shapes;
  for (std::size_t i = 0; i < BuiltShapes::Capacity + 10; ++i) shapes.Of(Sphere(1.0f + static_cast<float>(i)));
  EXPECT_EQ(shapes.size(), BuiltShapes::Capacity);
  // The first ones have dropped out: asked again they come out as built, not as another's.
  ExpectSameMesh(shapes.Of(Sphere(1.0f)), Sphere(1.0f).Build());
  EXPECT_EQ(shapes.size(), BuiltShapes::Capacity);
}

TEST(BuiltShapes, RenderersOfOneShapeDrawEqualMeshesOfTheirOwn) {
  Scene scene;
  auto* first = scene.CreateObject("A")->AddComponent<MeshRenderer>();
  auto* second = scene.CreateObject("B")->AddComponent<MeshRenderer>();
  first->SetShape(Sphere(0.5f));
  second->SetShape(Sphere(0.5f));
  ASSERT_NE(first->mesh(), nullptr);
  ASSERT_NE(second->mesh(), nullptr);
  ExpectSameMesh(*first->mesh(), *second->mesh());
  // Each has its own copy, so a backend keeps one upload per renderer as it always did.
  EXPECT_NE(first->mesh(), second->mesh());
  EXPECT_NE(first->mesh()->id(), second->mesh()->id());
  // A changed shape is drawn as the new one.
  second->SetShape(Sphere(0.25f));
  ExpectSameMesh(*second->mesh(), Sphere(0.25f).Build());
}
