/*
 * Builds meshes from shape descriptions, outlines and rope paths and checks their geometry, then
 * follows them through the identities and components that use them. The shape tests share one
 * table of expected counts, volumes and bounds, and run the same closedness, winding and normal
 * checks over each row. The tube tests cover rebuilding a mesh in place, where storage is reused
 * and the revision changes while the id stays. The last part reads shapes and material references
 * from JSON, refuses malformed ones with a telling message, and uses them in a MeshRenderer loaded
 * from a template, cloned or changed at run time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/asset/AssetStore.h"
#include "engine/asset/Template.h"
#include "engine/asset/TemplateReader.h"
#include "engine/base/Log.h"
#include "engine/render/MeshPrism.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/MeshTube.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float Pi = glm::pi<float>();

// Goes through the index list to a position without checking the range, so triangle must be below
// indices.size() / 3 and corner must be 0 to 2.
Vec3 Corner(const Mesh& mesh, std::size_t triangle, int corner) {
  return mesh.positions[mesh.indices[triangle * 3 + static_cast<std::size_t>(corner)]];
}

// Positive when the triangles wind outwards (cross(b - a, c - a) points out of the solid).
float SignedVolume(const Mesh& mesh) {
  // Each triangle and the origin span a tetrahedron of signed volume dot(a, cross(b, c)) / 6. Over
  // a closed surface the parts outside the solid cancel, so the origin need not lie inside.
  // Summing in double keeps rounding small over many thin slices.
  double volume = 0;
  for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
    volume += glm::dot(Corner(mesh, t, 0), glm::cross(Corner(mesh, t, 1), Corner(mesh, t, 2))) / 6.0;
  }
  return static_cast<float>(volume);
}

// A closed surface: with seam vertices welded by exact position, every directed edge occurs
// once and its reverse once, so no holes and no triangle facing the wrong way.
std::string ClosedSurfaceProblem(const Mesh& mesh) {
  using PointKey = std::tuple<float, float, float>;
  // Positions are compared exactly, with no tolerance. A generator must therefore give both sides
  // of a seam the very same floats, or the seam shows up as a hole.
  const auto key = [](Vec3 p) { return PointKey{p.x, p.y, p.z}; };
  std::map<std::pair<PointKey, PointKey>, int> edges;
  for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
    // Walks the edges 0 to 1, 1 to 2 and 2 to 0 in winding order. Neighbours that wind alike cross
    // their shared edge in opposite directions.
    for (int e = 0; e < 3; ++e) ++edges[{key(Corner(mesh, t, e)), key(Corner(mesh, t, (e + 1) % 3))}];
  }
  for (const auto& [edge, count] : edges) {
    // A count of two means that two triangles run along the edge in the same direction, so one of
    // them is flipped or lies over the other.
    if (count != 1) return "an edge is used " + std::to_string(count) + " times the same way";
    // Finding the reverse is enough here, because its own count is checked when the loop reaches
    // it.
    const auto reverse = edges.find({edge.second, edge.first});
    if (reverse == edges.end()) return "an edge has no neighbour (a hole)";
  }
  return {};
}

// One row of the shape table: a built mesh and what must hold for it. The volume slack is a
// fraction of the volume, so 0.03 on a sphere of 0.524 allows about 0.016 either way.
struct ShapeCase {
  std::string name;
  Mesh mesh;
  float volume;        // of the ideal shape
  float volumeSlack;   // relative: facets cut a little off round shapes
  Vec3 boundsMin, boundsMax;
  std::function<Vec3(Vec3)> core;  // the nearest point of the shape's inside skeleton
  int vertices, triangles;
};

// The area of the regular polygon that stands in for a circle. With radius 0.5 and 32 sides it is
// 0.780 where the circle has 0.785. Using it lets the cylinder and cone be held to a slack of 1e-5
// instead of a few percent.
float PolygonArea(float radius, int sides) { return 0.5f * static_cast<float>(sides) * radius * radius * std::sin(2 * Pi / static_cast<float>(sides)); }

// The origin serves as core for convex shapes that surround it: outwards is then simply away from
// the centre.
Vec3 Centre(Vec3) { return Vec3(0); }

// Builds the meshes anew on each call, so no test can see changes another one made. Each row gives
// name, mesh, volume, slack, bounds, core, vertex count and triangle count.
std::vector<ShapeCase> Shapes() {
  // Adds up the inner box, a slab of thickness r on each face, quarter cylinders along the edges
  // and eighths of a ball at the corners. For 1 x 0.2 x 1 with r = 0.05 that is 0.081 + 0.099 +
  // 0.0149 + 0.0005, about 0.1954.
  const auto roundedVolume = [](Vec3 size, float r) {
    const Vec3 inner = size - Vec3(2 * r);
    return inner.x * inner.y * inner.z + 2 * r * (inner.x * inner.y + inner.y * inner.z + inner.z * inner.x) +
           Pi * r * r * (inner.x + inner.y + inner.z) + 4.0f / 3.0f * Pi * r * r * r;
  };
  // Gives the nearest point on the torus's centre circle. The origin would not do as core, since
  // the inner side of the tube rightly faces it. A point on the axis has no direction to
  // normalize, so it gets a fixed point of the circle.
  const auto ring = [](float radius) {
    return [radius](Vec3 p) {
      const Vec3 flat(p.x, 0, p.z);
      return glm::length(flat) > 0 ? glm::normalize(flat) * radius : Vec3(radius, 0, 0);
    };
  };
  // Gives the nearest point on the capsule's middle segment. A capsule 2 high with radius 0.5 has
  // a straight part of length 1, hence a half length of 0.5.
  const auto axis = [](float halfLength) {
    return [halfLength](Vec3 p) { return Vec3(0, std::clamp(p.y, -halfLength, halfLength), 0); };
  };
  // With 4 segments a face has 2 * 4 + 2 = 10 vertices a side, so the rounded box has 6 * 10 * 10
  // = 600 vertices and 12 * 9 * 9 = 972 triangles.
  const float s = 4;   // rounded box segments
  // A ring has n + 1 vertices because the first is repeated at the seam. The cylinder therefore
  // has 2 * 33 on its side and 2 * 34 on its caps, 134 in all, and 4 * 32 = 128 triangles. The
  // sphere's 16 bands count as 15, since the bands at the poles have one triangle per side instead
  // of two.
  const int n = 32;    // sides of round shapes
  // The prism's core is the centroid of its outline: the average y is (0.5 - 0.5 - 0.5) / 3 =
  // -1/6, used as z because the prism's height runs along y.
  return {
      {"box", MakeBox({1, 0.2f, 1}), 0.2f, 1e-5f, {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}, Centre, 24, 12},
      {"box 2x3x4", MakeBox({2, 3, 4}), 24, 1e-5f, {-1, -1.5f, -2}, {1, 1.5f, 2}, Centre, 24, 12},
      {"rounded box", MakeRoundedBox({1, 0.2f, 1}, 0.05f, 4), roundedVolume({1, 0.2f, 1}, 0.05f), 2e-3f,
       {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}, Centre, static_cast<int>(6 * (2 * s + 2) * (2 * s + 2)),
       static_cast<int>(12 * (2 * s + 1) * (2 * s + 1))},
      // A radius of half the height leaves no flat band round the sides.
      {"pill box", MakeRoundedBox({1, 0.2f, 1}, 0.1f, 3), roundedVolume({1, 0.2f, 1}, 0.1f), 5e-3f,
       {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}, Centre, 2 * 8 * 8 + 4 * 8 * 7, 2 * 2 * 7 * 7 + 4 * 2 * 7 * 6},
      {"cylinder", MakeCylinder(0.5f, 2, n), PolygonArea(0.5f, n) * 2, 1e-5f, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, Centre,
       2 * (n + 1) + 2 * (n + 2), 4 * n},
      {"sphere", MakeSphere(0.5f, n, 16), 4.0f / 3.0f * Pi * 0.125f, 0.03f, Vec3(-0.5f), Vec3(0.5f), Centre,
       (n + 1) * 17, 2 * n * 15},
      {"torus", MakeTorus(1, 0.25f, 48, 24), 2 * Pi * Pi * 1 * 0.0625f, 0.03f, {-1.25f, -0.25f, -1.25f},
       {1.25f, 0.25f, 1.25f}, ring(1), 49 * 25, 2 * 48 * 24},
      {"cone", MakeCone(0.5f, 1, n), PolygonArea(0.5f, n) / 3, 1e-5f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f},
       [](Vec3) { return Vec3(0, -0.25f, 0); }, 2 * (n + 1) + (n + 2), 2 * n},
      {"capsule", MakeCapsule(0.5f, 2, n, 8), Pi * 0.25f * 1 + 4.0f / 3.0f * Pi * 0.125f, 0.03f, {-0.5f, -1, -0.5f},
       {0.5f, 1, 0.5f}, axis(0.5f), (n + 1) * 18, 4 * n * 8},
      {"ball capsule", MakeCapsule(0.5f, 1, n, 8), 4.0f / 3.0f * Pi * 0.125f, 0.03f, Vec3(-0.5f), Vec3(0.5f), Centre,
       (n + 1) * 17, 2 * n * 15},
      // Given clockwise: the prism winds its faces outwards either way.
      {"triangle prism", MakePrism({{0, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}}, 0.2f), 0.1f, 1e-5f,
       {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}, [](Vec3) { return Vec3(0, 0, -1.0f / 6.0f); }, 2 * 3 + 3 * 4,
       2 + 3 * 2},
  };
}

TEST(MeshShapes, CountsMatchTheShapesLayout) {
  for (const ShapeCase& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    EXPECT_EQ(shape.mesh.vertexCount(), shape.vertices);
    EXPECT_EQ(shape.mesh.triangleCount(), shape.triangles);
    EXPECT_EQ(shape.mesh.normals.size(), shape.mesh.positions.size());
    EXPECT_EQ(shape.mesh.uvs.size(), shape.mesh.positions.size());
    EXPECT_EQ(shape.mesh.indices.size() % 3, 0u);
    // An index past the vertices would make Corner read outside the positions, so the first bad
    // one ends the test.
    for (const std::uint32_t index : shape.mesh.indices) ASSERT_LT(index, shape.mesh.positions.size());
  }
}

TEST(MeshShapes, SurfacesAreClosedAndWindOutwards) {
  for (const ShapeCase& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    EXPECT_EQ(ClosedSurfaceProblem(shape.mesh), "");
    const float volume = SignedVolume(shape.mesh);
    // A mesh turned completely inside out is still closed and passes the edge check; only the sign
    // of its volume gives it away.
    EXPECT_GT(volume, 0);
    EXPECT_NEAR(volume, shape.volume, shape.volume * shape.volumeSlack);
    for (std::size_t t = 0; t < shape.mesh.indices.size() / 3; ++t) {
      const Vec3 a = Corner(shape.mesh, t, 0), b = Corner(shape.mesh, t, 1), c = Corner(shape.mesh, t, 2);
      const Vec3 face = glm::cross(b - a, c - a);
      // The cross product's length is twice the triangle's area. This comes before the facing
      // check, where a triangle without area would be reported as facing inwards.
      ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << t;
      const Vec3 middle = (a + b + c) / 3.0f;
      // The total volume could hide one flipped triangle among many, so each is also compared with
      // the direction from the core to its own middle.
      ASSERT_GT(glm::dot(face, middle - shape.core(middle)), 0) << "triangle " << t << " faces inwards";
    }
  }
}

TEST(MeshShapes, NormalsAreUnitOutwardAndAgreeWithTheirTriangles) {
  for (const ShapeCase& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    for (std::size_t v = 0; v < shape.mesh.positions.size(); ++v) {
      const Vec3 normal = shape.mesh.normals[v];
      ASSERT_NEAR(glm::length(normal), 1.0f, 1e-5f) << "vertex " << v;
      const Vec3 p = shape.mesh.positions[v];
      // A normal may lean, but it must stay on the side away from the core. One of unit length
      // that points inwards would pass the length check above.
      ASSERT_GT(glm::dot(normal, p - shape.core(p)), 0) << "vertex " << v;
    }
    for (std::size_t t = 0; t < shape.mesh.indices.size() / 3; ++t) {
      const Vec3 face = glm::normalize(glm::cross(Corner(shape.mesh, t, 1) - Corner(shape.mesh, t, 0),
                                                  Corner(shape.mesh, t, 2) - Corner(shape.mesh, t, 0)));
      for (int corner = 0; corner < 3; ++corner) {
        // On round shapes the vertex normals follow the smooth surface and lean away from the flat
        // triangle, so exact agreement is not asked for. A dot product of 0.2 allows an angle of
        // about 78 degrees.
        ASSERT_GT(glm::dot(face, shape.mesh.normals[shape.mesh.indices[t * 3 + static_cast<std::size_t>(corner)]]), 0.2f)
            << "triangle " << t;
      }
    }
  }
}

TEST(MeshShapes, BoundsFitTheShape) {
  for (const ShapeCase& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    const Bounds& bounds = shape.mesh.bounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(bounds.min[axis], shape.boundsMin[axis], 1e-5f) << "axis " << axis;
      EXPECT_NEAR(bounds.max[axis], shape.boundsMax[axis], 1e-5f) << "axis " << axis;
    }
    // The outermost vertices lie exactly on the bounds, so Contains has to count the border as
    // inside.
    for (const Vec3 p : shape.mesh.positions) ASSERT_TRUE(bounds.Contains(p));
  }
}

TEST(MeshShapes, ARoundedBoxIsFlatInTheMiddleOfEachFace) {
  const Mesh mesh = MakeRoundedBox({1, 0.2f, 1}, 0.05f, 4);
  int onTop = 0;
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    const Vec3 p = mesh.positions[v];
    // The limit 0.45 is the half width 0.5 less the radius 0.05, which is where the flat part of
    // the top ends and the rounding begins.
    if (std::abs(p.x) <= 0.45f && std::abs(p.z) <= 0.45f && p.y > 0) {
      EXPECT_FLOAT_EQ(p.y, 0.1f);
      EXPECT_EQ(mesh.normals[v], Vec3(0, 1, 0));
      ++onTop;
    }
    // Nothing sticks out past the rounded corners.
    const Vec3 inner = glm::clamp(p, Vec3(-0.45f, -0.05f, -0.45f), Vec3(0.45f, 0.05f, 0.45f));
    // Clamping gives the nearest point of the inner box. A rounded box is everything within the
    // radius of that box, so no vertex may be farther away; the small extra is for float rounding.
    ASSERT_LE(glm::length(p - inner), 0.05f + 1e-5f);
  }
  EXPECT_EQ(onTop, 4);  // the flat middle is one quad: the fewest triangles for a flat face
}

// A five-pointed star: every other corner is a notch, so most corners are not ears.
std::vector<Vec2> Star(float outer, float inner) {
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    // Steps of 36 degrees starting from straight up, anticlockwise. Even points take the outer
    // radius and odd ones the inner, so the first point is a tip at (0, outer).
    const float angle = Pi * 0.5f + Pi * static_cast<float>(i) / 5.0f;
    const float r = i % 2 == 0 ? outer : inner;
    points.push_back({r * std::cos(angle), r * std::sin(angle)});
  }
  return points;
}

TEST(MeshPrism, FillsConcaveOutlinesWithoutOverlapInEitherWinding) {
  std::vector<Vec2> star = Star(0.5f, 0.2f);
  // An L and a crescent-like notch shape: a corner whose neighbours' triangle holds a notch.
  const std::vector<Vec2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  // The triangle at corner (4, 0) with its neighbours (0, 0) and (4, 3) contains the notch at (2,
  // 0.5), since its long side passes x = 2 at a height of 1.5. Cutting that corner off first would
  // cover ground outside the outline.
  const std::vector<Vec2> notch = {{0, 0}, {4, 0}, {4, 3}, {2, 0.5f}, {0, 3}};
  std::vector<Vec2> starClockwise(star.rbegin(), star.rend());
  for (const std::vector<Vec2>& outline : {star, starClockwise, ell, notch}) {
    // SignedArea2 gives twice the area, with a sign that depends on the winding, hence the abs and
    // the half. The L comes to 3: a 2 x 2 square less one unit square.
    const float area = std::abs(SignedArea2(outline)) * 0.5f;
    const std::vector<std::uint32_t> fill = TriangulatePolygon(outline);
    // A simple polygon of n corners always splits into n - 2 triangles: the ten-cornered star
    // gives 8, so 24 indices. The loop below reads three at a time and relies on this.
    ASSERT_EQ(fill.size(), 3 * (outline.size() - 2));
    float filled = 0;
    for (std::size_t t = 0; t < fill.size(); t += 3) {
      // The indices refer to the outline in the order it was passed. For the clockwise star the
      // triangles must therefore come out turned round, or the check below finds a negative area.
      const Vec2 a = outline[fill[t]], b = outline[fill[t + 1]], c = outline[fill[t + 2]];
      const float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      ASSERT_GT(twice, 0) << "triangle " << t / 3 << " is not anticlockwise";
      filled += twice * 0.5f;
    }
    // Triangles that overlapped or spilled over a notch would add up to more than the outline.
    EXPECT_NEAR(filled, area, area * 1e-5f);

    const Mesh prism = MakePrism(outline, 0.1f);
    EXPECT_EQ(ClosedSurfaceProblem(prism), "");
    EXPECT_NEAR(SignedVolume(prism), area * 0.1f, area * 1e-4f);
    for (std::size_t t = 0; t < prism.indices.size() / 3; ++t) {
      const Vec3 face = glm::normalize(glm::cross(Corner(prism, t, 1) - Corner(prism, t, 0),
                                                  Corner(prism, t, 2) - Corner(prism, t, 0)));
      for (int corner = 0; corner < 3; ++corner) {
        // A prism has only flat faces, so each corner's normal has to match its triangle almost
        // exactly. Normals shared across an edge would be averaged and fall below 0.99.
        ASSERT_GT(glm::dot(face, prism.normals[prism.indices[t * 3 + static_cast<std::size_t>(corner)]]), 0.99f)
            << "triangle " << t;
      }
    }
  }
}

// A rope sagging between two plugs, bending in two planes.
std::vector<Vec3> RopePath(int points, float sway) {
  std::vector<Vec3> path;
  for (int i = 0; i < points; ++i) {
    // Runs from 0 to 1 over the points. At least two points are needed, because a single one would
    // divide zero by zero.
    const float t = static_cast<float>(i) / static_cast<float>(points - 1);
    // The rope spans x from -2 to 2 and hangs 1.5 deep in the middle. The sway goes through a full
    // wave, to one side at a quarter of the way and to the other at three quarters; a sway of 0
    // keeps the rope in one plane.
    path.push_back({4 * t - 2, -std::sin(Pi * t) * 1.5f, sway * std::sin(2 * Pi * t)});
  }
  return path;
}

TEST(MeshTube, RingsSitOnThePathAtTheRadius) {
  const std::vector<Vec3> path = RopePath(20, 0.5f);
  Mesh mesh;
  BuildTube(mesh, path, 0.05f, 8);
  // Each of the 20 rings has 8 sides and 9 vertices, the last repeating the first. The 19 gaps
  // between rings take 8 quads of two triangles each, 304 in all.
  ASSERT_EQ(mesh.vertexCount(), 20 * 9);
  EXPECT_EQ(mesh.triangleCount(), 19 * 8 * 2);
  for (std::size_t i = 0; i < path.size(); ++i) {
    Vec3 centre(0);
    // Averages only the 8 distinct vertices. Counting the repeated ninth would pull the centre
    // towards the seam.
    for (std::size_t j = 0; j < 8; ++j) centre += mesh.positions[i * 9 + j];
    centre /= 8.0f;
    EXPECT_NEAR(glm::distance(centre, path[i]), 0, 1e-5f) << "ring " << i;
    for (std::size_t j = 0; j < 9; ++j) {
      const std::size_t v = i * 9 + j;
      EXPECT_NEAR(glm::distance(mesh.positions[v], path[i]), 0.05f, 1e-5f);
      EXPECT_NEAR(glm::distance(mesh.normals[v], (mesh.positions[v] - path[i]) / 0.05f), 0, 1e-3f);
    }
    EXPECT_EQ(mesh.positions[i * 9 + 8], mesh.positions[i * 9]);  // the seam closes the ring
  }
  // Faces point away from the rope's line.
  for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
    const Vec3 a = Corner(mesh, t, 0), b = Corner(mesh, t, 1), c = Corner(mesh, t, 2);
    // Dividing by the 9 vertices of a ring gives the ring of the first corner. That corner has to
    // be on the earlier ring of its segment, or ringIndex + 1 would name the wrong point or run
    // past the path.
    const std::size_t ringIndex = mesh.indices[t * 3] / 9;
    const Vec3 axisMid = (path[ringIndex] + path[ringIndex + 1]) * 0.5f;
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - axisMid), 0) << "triangle " << t;
  }
  for (const Vec3 p : path) EXPECT_TRUE(mesh.bounds().Contains(p));
  for (const Vec3 p : mesh.positions) EXPECT_TRUE(mesh.bounds().Contains(p));
}

TEST(MeshTube, RebuildingWithTheSameShapeReusesTheBuffers) {
  Mesh mesh;
  BuildTube(mesh, RopePath(16, 0), 0.04f, 6);
  // The addresses are noted after the first build. If a later build allocated again, data() would
  // normally move, so equal pointers show that the storage was reused.
  const Vec3* positions = mesh.positions.data();
  const Vec3* normals = mesh.normals.data();
  const Vec2* uvs = mesh.uvs.data();
  const std::uint32_t* indices = mesh.indices.data();
  const std::vector<std::uint32_t> firstIndices = mesh.indices;
  // Rings have 7 vertices here, so vertex 40 belongs to ring 5, a third of the way along. The sway
  // is not zero there, so the vertex must move once the path sways.
  const Vec3 firstVertex = mesh.positions[40];
  for (int frame = 1; frame <= 5; ++frame) {
    BuildTube(mesh, RopePath(16, 0.2f * static_cast<float>(frame)), 0.04f, 6);
    EXPECT_EQ(mesh.positions.data(), positions);
    EXPECT_EQ(mesh.normals.data(), normals);
    EXPECT_EQ(mesh.uvs.data(), uvs);
    EXPECT_EQ(mesh.indices.data(), indices);
  }
  EXPECT_EQ(mesh.indices, firstIndices);
  EXPECT_NE(mesh.positions[40], firstVertex);  // the contents did follow the new path
  // A shorter rope fits in the storage it already has.
  BuildTube(mesh, RopePath(10, 0.3f), 0.04f, 6);
  // Shrinking a vector keeps its storage, so going from 16 rings to 10 leaves the address as it
  // was.
  EXPECT_EQ(mesh.positions.data(), positions);
  EXPECT_EQ(mesh.vertexCount(), 10 * 7);
}

TEST(MeshTube, KeepingTheTrianglesMovesOnlyTheVertices) {
  Mesh written, kept;
  BuildTube(written, RopePath(12, 0), 0.05f, 6);
  BuildTube(kept, RopePath(12, 0), 0.05f, 6);
  // This tube is rebuilt in full and serves as the reference for the one that keeps its triangles.
  BuildTube(written, RopePath(12, 0.7f), 0.05f, 6);
  const std::uint64_t before = kept.revision();
  // Keep is valid here because both paths have 12 points and 6 sides: the triangles depend only on
  // those counts, not on where the points are.
  BuildTube(kept, RopePath(12, 0.7f), 0.05f, 6, TubeTriangles::Keep);
  EXPECT_EQ(kept.positions, written.positions);
  EXPECT_EQ(kept.normals, written.normals);
  EXPECT_EQ(kept.uvs, written.uvs);
  EXPECT_EQ(kept.indices, written.indices);
  // The vertices changed even though the indices did not, so whoever compares revisions still has
  // to see a new one.
  EXPECT_NE(kept.revision(), before);
  // Asked to keep triangles a tube of another size does not have, it writes them.
  BuildTube(kept, RopePath(7, 0.2f), 0.05f, 6, TubeTriangles::Keep);
  // The tube went from 12 rings to 7. Triangles kept from before would point at vertices that no
  // longer exist, so the size has to win over the request.
  BuildTube(written, RopePath(7, 0.2f), 0.05f, 6);
  EXPECT_EQ(kept.indices, written.indices);
  EXPECT_EQ(kept.positions, written.positions);
}

TEST(MeshTube, DoesNotTwistAlongAStraightRope) {
  Mesh mesh;
  const std::vector<Vec3> path = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  BuildTube(mesh, path, 0.1f, 4);
  for (std::size_t i = 1; i < path.size(); ++i) {
    // With 4 sides a ring takes 5 vertices, so i * 5 is the first vertex of ring i. On a straight
    // path its normal has to stay that of ring 0; a drift from ring to ring would be a twist.
    EXPECT_NEAR(glm::distance(mesh.normals[i * 5], mesh.normals[0]), 0, 1e-6f) << "ring " << i;
  }
}

TEST(MeshTube, FewerThanTwoPointsGiveNoTube) {
  Mesh mesh;
  BuildTube(mesh, RopePath(5, 0), 0.1f, 6);
  // The mesh is filled first, so that the next build has to clear old contents and not merely
  // leave an empty mesh empty.
  ASSERT_FALSE(mesh.empty());
  const std::vector<Vec3> one = {{1, 2, 3}};
  BuildTube(mesh, one, 0.1f, 6);
  EXPECT_TRUE(mesh.empty());
  EXPECT_EQ(mesh.vertexCount(), 0);
  EXPECT_TRUE(mesh.bounds().empty());
}

// ---- Identities a backend keys its copies by ----------------------------------------------

TEST(MeshIdentity, ACopyIsANewMeshAndNewContentsAreANewRevision) {
  Mesh first;
  BuildTube(first, RopePath(6, 0), 0.1f, 4);
  const Mesh copy = first;
  EXPECT_NE(copy.id(), first.id());
  EXPECT_EQ(copy.positions, first.positions);
  Mesh moved = std::move(first);
  // Moving hands over the contents but not the identity: the source is still a mesh of its own, so
  // the two ids must differ.
  EXPECT_NE(moved.id(), copy.id());
  EXPECT_NE(moved.id(), first.id());
  // Assigning keeps the mesh (its id) and makes a new revision of it.
  Mesh target;
  const std::uint64_t id = target.id();
  const std::uint64_t revision = target.revision();
  // Assignment replaces what the mesh holds, not which mesh it is. Taking over the id of the
  // source would leave two live meshes under one id.
  target = copy;
  EXPECT_EQ(target.id(), id);
  EXPECT_NE(target.revision(), revision);
  // Rebuilt in place, a tube stays the same mesh at a new revision each time.
  const std::uint64_t before = target.revision();
  BuildTube(target, RopePath(6, 0.4f), 0.1f, 4);
  EXPECT_EQ(target.id(), id);
  EXPECT_NE(target.revision(), before);
}

TEST(MeshIdentity, ARendererRebuildingItsShapeKeepsItsMeshAtANewRevision) {
  Scene scene(Scene::Kind::Dormant);
  auto* renderer = scene.CreateObject("Plug")->AddComponent<MeshRenderer>();
  renderer->SetShape(MeshShape::Of(MeshShape::Kind::Box));
  const Mesh* box = renderer->mesh();
  // Id and revision are copied out as numbers because the renderer rebuilds the same mesh in
  // place; reading them through the box pointer after SetShape would show the new values.
  const std::uint64_t id = box->id();
  const std::uint64_t revision = box->revision();
  // Merely asking for the mesh must not count as a change, or a backend comparing revisions would
  // renew its copy each time it looked.
  EXPECT_EQ(renderer->mesh()->revision(), revision);  // asked again, unchanged
  renderer->SetShape(MeshShape::Of(MeshShape::Kind::Cylinder));
  const Mesh* cylinder = renderer->mesh();
  EXPECT_EQ(cylinder->id(), id);
  EXPECT_NE(cylinder->revision(), revision);
}

TEST(SpriteIdentity, EverySpriteHasItsOwnIdAndEditsMakeARevision) {
  Sprite a(2, 2, {});
  Sprite b(2, 2, {});
  const Sprite copy(a);
  EXPECT_NE(a.id(), b.id());
  EXPECT_NE(copy.id(), a.id());
  const std::uint64_t revision = a.revision();
  // Asking for writable pixels makes the new revision. Byte 3 is the fourth channel of the first
  // pixel, the one PixelAt(0, 0)[3] reads below.
  a.EditPixels()[3] = 255;
  EXPECT_NE(a.revision(), revision);
  EXPECT_EQ(a.PixelAt(0, 0)[3], 255);
  const std::uint64_t edited = a.revision();
  // Growing from 2 x 2 to 4 x 3 changes the row length, so old pixels have to be moved row by row
  // to stay at their coordinates.
  a.Resize(4, 3);
  EXPECT_NE(a.revision(), edited);
  EXPECT_EQ(a.width(), 4);
  EXPECT_EQ(a.height(), 3);
  EXPECT_EQ(a.PixelAt(0, 0)[3], 255);  // kept at its place
  EXPECT_EQ(a.PixelAt(3, 2)[3], 0);    // new room is clear
}

// ---- MeshShape descriptions --------------------------------------------------------------

bool ReadShape(const std::string& text, MeshShape& out, std::string& error) {
  FieldReader reader(nullptr, nullptr, nullptr);
  // The parse throws on text that is not JSON, so the cases must be well formed; what is tested is
  // the reading of the shape. The error text is handed back whether or not the read succeeds.
  const bool ok = FieldCodec<MeshShape>::Read(nlohmann::json::parse(text), out, reader);
  error = reader.error();
  return ok;
}

TEST(MeshShapeField, ReadsEachShapeWithItsDefaults) {
  struct Case {
    std::string json;
    MeshShape::Kind kind;
    int triangles;
  };
  // Fields left out take their defaults, and the counts reveal them: 12 * 9 * 9 for the rounded
  // box means 4 segments. The square prism has 2 triangles on each cap and 2 on each of its 4
  // sides, 12 in all.
  const std::vector<Case> cases = {
      {R"({"shape": "box", "size": [2, 1, 1]})", MeshShape::Kind::Box, 12},
      {R"({"shape": "roundedBox", "size": [1, 0.2, 1], "radius": 0.05})", MeshShape::Kind::RoundedBox, 12 * 9 * 9},
      {R"({"shape": "cylinder", "sides": 10})", MeshShape::Kind::Cylinder, 40},
      {R"({"shape": "sphere", "segments": 8, "rings": 4})", MeshShape::Kind::Sphere, 2 * 8 * 3},
      {R"({"shape": "torus", "segments": 6, "sides": 5})", MeshShape::Kind::Torus, 60},
      {R"({"shape": "cone", "radius": 1, "height": 2, "sides": 6})", MeshShape::Kind::Cone, 12},
      {R"({"shape": "capsule", "sides": 6, "rings": 2})", MeshShape::Kind::Capsule, 4 * 6 * 2},
      {R"({"shape": "prism", "outline": [[0, 0], [1, 0], [1, 1], [0, 1]], "height": 0.1})", MeshShape::Kind::Prism,
       2 * 2 + 4 * 2},
  };
  for (const Case& c : cases) {
    MeshShape shape;
    std::string error;
    ASSERT_TRUE(ReadShape(c.json, shape, error)) << c.json << ": " << error;
    EXPECT_EQ(shape.kind, c.kind) << c.json;
    EXPECT_EQ(shape.Build().triangleCount(), c.triangles) << c.json;
    // Written back, it reads to the same description.
    MeshShape again;
    FieldReader reader(nullptr, nullptr, nullptr);
    // Writing and reading again must lose nothing, including the values that came from defaults
    // and were not in the first text.
    ASSERT_TRUE(FieldCodec<MeshShape>::Read(FieldCodec<MeshShape>::Write(shape, FieldWriter{}), again, reader));
    EXPECT_EQ(again, shape) << c.json;
  }
  // Starts as a box so that null has to replace a shape already there; a reader that merely
  // skipped null would leave the box.
  MeshShape none = MeshShape::Of(MeshShape::Kind::Box);
  std::string error;
  ASSERT_TRUE(ReadShape("null", none, error));
  EXPECT_EQ(none.kind, MeshShape::Kind::None);
  EXPECT_TRUE(none.Build().empty());
}

TEST(MeshShapeField, RefusesWhatItCannotBuild) {
  // Pairs a description with a piece of the message it must cause. Matching a piece leaves the
  // rest of the wording free while still making sure that the refusal names the right field.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"shape": "pyramid"})", "is not one of box, roundedBox"},
      {R"({"size": [1, 1, 1]})", "expected {\"shape\""},
      {R"("box")", "expected {\"shape\""},
      {R"({"shape": "box", "radius": 0.1})", "a box has no \"radius\" (it takes size)"},
      {R"({"shape": "sphere", "raduis": 0.1})", "no \"raduis\""},
      {R"({"shape": "box", "size": [1, 0, 1]})", "\"size\" must be above 0"},
      {R"({"shape": "cylinder", "height": -1})", "\"height\" must be above 0"},
      {R"({"shape": "roundedBox", "radius": -0.1})", "\"radius\" must be 0 or more"},
      {R"({"shape": "cone", "sides": 2})", "\"sides\" must be 3 to 256"},
      {R"({"shape": "sphere", "rings": "many"})", "expected"},
      {R"({"shape": "prism", "height": 0.1})", "a prism needs an \"outline\""},
      {R"({"shape": "prism", "outline": [[0, 0], [1, 0]]})", "\"outline\" must be a list of 3 to 256"},
      {R"({"shape": "prism", "outline": [[0, 0], [1, 0], "up"]})", "\"outline\" point 2"},
      {R"({"shape": "prism", "outline": [[0, 0], [1, 1], [2, 2]]})", "\"outline\" encloses no area"},
      {R"({"shape": "prism", "outline": [[0, 0], [1, 0], [0, 1]], "radius": 1})", "a prism has no \"radius\""},
  };
  for (const auto& [json, fragment] : cases) {
    MeshShape shape;
    std::string error;
    EXPECT_FALSE(ReadShape(json, shape, error)) << json;
    EXPECT_NE(error.find(fragment), std::string::npos) << json << " gave: " << error;
  }
}

// ---- MeshRenderer and its materials -------------------------------------------------------

class RenderMaterials : public ::testing::Test {
 protected:
  void SetUp() override {
    // Templates name their components by type, so "MeshRenderer" has to be registered before one
    // can be read.
    RegisterRenderComponents();
    Log::SetEcho(false);
  }
  // The echo setting belongs to the whole program, not to the fixture, so it is turned back on for
  // the tests that follow.
  void TearDown() override { Log::SetEcho(true); }

  // Wraps the given fields in a one-component template, so that they pass through the same reader
  // as a template file. The store's resolver lets "$asset" references find the fixtures. A refused
  // template comes back null, with the reason in error.
  std::shared_ptr<Template> Read(const std::string& fields, std::string& error) {
    const std::string text =
        R"({"name": "P", "components": [{"type": "MeshRenderer", "fields": )" + fields + "}]}";
    return ReadTemplateText(text, "inline/plug", store_.Resolver(), &error);
  }

  AssetStore store_{std::string(SJ_TEST_FIXTURES) + "/render"};
};

TEST_F(RenderMaterials, ATemplateNamesMaterialsOfATable) {
  const auto plug = store_.Load<Template>("Prefabs/Plug");
  ASSERT_TRUE(plug);
  const MeshRenderer* body = plug->root()->GetComponent<MeshRenderer>();
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->materials().size(), 2u);
  ASSERT_NE(body->material(0), nullptr);
  EXPECT_EQ(body->material(0)->name, "Red");
  // The red channel is read as a hex byte and scaled to 0 to 1: 0xE0 is 224, and 224 / 255 is
  // about 0.878.
  EXPECT_NEAR(body->material(0)->color.r, 0xE0 / 255.0f, 1e-6f);
  EXPECT_EQ(body->material(1)->name, "Green");
  // Slot and table index are different things: the renderer's slot 1 holds the table's entry 2,
  // Green.
  EXPECT_EQ(body->materials()[1].index, 2);
  // Loading the table again must give the very object the template refers to, so that renderers
  // share one table and do not each hold a copy.
  EXPECT_EQ(body->materials()[0].table, store_.Load<MaterialTable>("Materials/Plug"));
  // A slot past the end of the list reads as empty instead of failing.
  EXPECT_EQ(body->material(2), nullptr);

  EXPECT_EQ(body->shape().kind, MeshShape::Kind::RoundedBox);
  ASSERT_NE(body->mesh(), nullptr);
  EXPECT_NEAR(body->mesh()->bounds().size().y, 0.2f, 1e-6f);
  EXPECT_NEAR(body->mesh()->bounds().size().x, 1.0f, 1e-6f);

  const MeshRenderer* pin = plug->root()->transform().Find("Pin")->gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->material()->name, "Blue");
  EXPECT_EQ(pin->mesh()->triangleCount(), 4 * 12);
}

TEST_F(RenderMaterials, ShadowsNeedTheRendererAndTheMaterial) {
  const auto plug = store_.Load<Template>("Prefabs/Plug");
  ASSERT_TRUE(plug);
  MeshRenderer* body = plug->root()->GetComponent<MeshRenderer>();
  MeshRenderer* pin = plug->root()->transform().Find("Pin")->gameObject().GetComponent<MeshRenderer>();
  EXPECT_TRUE(body->CastsShadow(0));
  EXPECT_FALSE(pin->CastsShadow(0));  // Blue has castsShadow false
  body->SetCastShadows(false);
  // Neither side can force a shadow: the material in slot 0 still allows one, but the renderer's
  // switch is now off.
  EXPECT_FALSE(body->CastsShadow(0));
  // An empty slot leaves it to the renderer.
  pin->SetMaterial(0, {});
  EXPECT_TRUE(pin->CastsShadow(0));
}

TEST_F(RenderMaterials, GameCodeSwapsMaterialsAtRunTime) {
  const auto table = store_.Load<MaterialTable>("Materials/Plug");
  ASSERT_TRUE(table);
  Scene scene;
  MeshRenderer* renderer = scene.CreateObject("Plug")->AddComponent<MeshRenderer>();
  EXPECT_TRUE(renderer->materials().empty());
  // Setting slot 2 of an empty list grows it to three and leaves slots 0 and 1 without a material.
  renderer->SetMaterial(2, MaterialRef::Named(table, "Blue"));
  ASSERT_EQ(renderer->materials().size(), 3u);
  EXPECT_EQ(renderer->material(0), nullptr);
  EXPECT_EQ(renderer->material(2)->name, "Blue");
  renderer->SetMaterial(0, {table, 0});
  EXPECT_EQ(renderer->material(0)->name, "Red");
  // A negative slot is ignored: nothing is written and the list keeps its size.
  renderer->SetMaterial(-1, {table, 1});
  EXPECT_EQ(renderer->materials().size(), 3u);
  // A name the table does not have gives an empty reference and a warning in the log, so a
  // misspelt material leaves a trace.
  EXPECT_FALSE(MaterialRef::Named(table, "Purple"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Purple"));
}

TEST_F(RenderMaterials, ACloneSharesTheTableAndRebuildsTheMesh) {
  const auto plug = store_.Load<Template>("Prefabs/Plug");
  ASSERT_TRUE(plug);
  Scene scene;
  GameObject* copy = Instantiate(*plug, nullptr, &scene);
  ASSERT_NE(copy, nullptr);
  const MeshRenderer* original = plug->root()->GetComponent<MeshRenderer>();
  MeshRenderer* cloned = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->materials(), original->materials());
  EXPECT_EQ(cloned->shape(), original->shape());
  ASSERT_NE(cloned->mesh(), nullptr);
  // The clone has the same description but a mesh of its own; with a shared one, reshaping the
  // clone would change the template too.
  EXPECT_NE(cloned->mesh(), original->mesh());
  EXPECT_EQ(cloned->mesh()->triangleCount(), original->mesh()->triangleCount());
  // Changing the description rebuilds the mesh.
  cloned->SetShape(MeshShape::Of(MeshShape::Kind::Box));
  EXPECT_EQ(cloned->mesh()->triangleCount(), 12);
  // A supplied mesh (a rope) wins over the shape until it is taken away.
  auto rope = std::make_shared<Mesh>();
  // Four points and 3 sides make 3 * 3 * 2 = 18 triangles, so the rope cannot be taken for the
  // 12-triangle box when the shape comes back.
  BuildTube(*rope, RopePath(4, 0), 0.1f, 3);
  cloned->SetMesh(rope);
  EXPECT_EQ(cloned->mesh(), rope.get());
  cloned->SetMesh(nullptr);
  EXPECT_EQ(cloned->mesh()->triangleCount(), 12);
}

TEST_F(RenderMaterials, MaterialRefsWriteBackByName) {
  const auto table = store_.Load<MaterialTable>("Materials/Plug");
  ASSERT_TRUE(table);
  // The reference holds index 1 but is written by the name found there, so a saved file still
  // means the same material if the table is reordered.
  EXPECT_EQ(FieldCodec<MaterialRef>::Write({table, 1}, FieldWriter{}),
            nlohmann::json::parse(R"({"$asset": "Materials/Plug", "material": "Blue"})"));
  EXPECT_EQ(FieldCodec<MaterialRef>::Write({}, FieldWriter{}), nullptr);
}

TEST_F(RenderMaterials, BadReferencesFailTheTemplate) {
  // A reference needs the table and exactly one of "material" and "index"; giving neither or both
  // is refused. With 3 materials the valid indices are 0 to 2, so 3 and -1 lie just outside at
  // either end.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"materials": [{"$asset": "Materials/Plug", "material": "Purple"}]})", "has no material \"Purple\""},
      {R"({"materials": [{"$asset": "Materials/Plug", "index": 3}]})", "has 3 materials, no index 3"},
      {R"({"materials": [{"$asset": "Materials/Plug", "index": -1}]})", "no index -1"},
      {R"({"materials": [{"$asset": "Materials/Plug"}]})", "expected {\"$asset\": \"table\", \"material\""},
      {R"({"materials": [{"$asset": "Materials/Nope", "material": "Red"}]})", "no asset at 'Materials/Nope'"},
      {R"({"materials": [{"$asset": "Prefabs/Plug", "material": "Red"}]})", "not a material table"},
      {R"({"materials": [{"$asset": "Materials/Plug", "material": "Red", "index": 0}]})", "expected"},
      {R"({"mesh": {"shape": "box", "segments": 3}})", "a box has no \"segments\""},
  };
  for (const auto& [fields, fragment] : cases) {
    std::string error;
    EXPECT_FALSE(Read(fields, error)) << fields;
    EXPECT_NE(error.find(fragment), std::string::npos) << fields << " gave: " << error;
    // The message has to name the component as well as the fault, so that the place can be found
    // in a larger template.
    EXPECT_NE(error.find("MeshRenderer"), std::string::npos) << error;
  }
  std::string error;
  // The accepted counterpart of the cases above: null leaves a slot empty, an index works in place
  // of a name, and a null mesh means no shape, so mesh() gives null.
  const auto ok = Read(R"({"materials": [null, {"$asset": "Materials/Plug", "index": 1}], "mesh": null})", error);
  ASSERT_TRUE(ok) << error;
  const MeshRenderer* renderer = ok->root()->GetComponent<MeshRenderer>();
  EXPECT_EQ(renderer->material(0), nullptr);
  EXPECT_EQ(renderer->material(1)->name, "Blue");
  EXPECT_EQ(renderer->mesh(), nullptr);
}

}  // namespace
