#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/RopeSimulation.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kRopeStep = 0.02f;

// Two plugs 2 m apart at the same height, joined by a 2.3 m rope of 24 points.
struct RopeRig {
  explicit RopeRig(Vec3 left = Vec3(-1, 2, 0), Vec3 right = Vec3(1, 2, 0), int pointsPerSpan = 22) {
    a = scene.CreateObject("PlugA");
    b = scene.CreateObject("PlugB");
    a->transform().SetPosition(left);
    b->transform().SetPosition(right);
    rope = scene.CreateObject("Rope")->AddComponent<RopeSimulation>();
    rope->anchors = {&a->transform(), &b->transform()};
    rope->segmentLength = 0.1f;
    rope->pointsPerSpan = pointsPerSpan;
  }
  void Run(float seconds) {
    const int steps = static_cast<int>(std::lround(seconds / kRopeStep));
    for (int i = 0; i < steps; ++i) Physics::StepRopes(scene, kRopeStep);
  }
  void Move(GameObject* plug, Vec3 by) { plug->transform().SetPosition(plug->transform().position() + by); }

  Scene scene;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  RopeSimulation* rope = nullptr;
};

float PathLength(const std::vector<Vec3>& points) {
  float length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) length += glm::length(points[i] - points[i - 1]);
  return length;
}

bool AllFinite(const std::vector<Vec3>& points) {
  return std::all_of(points.begin(), points.end(), [](Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  });
}

float Lowest(const std::vector<Vec3>& points) {
  float low = points.front().y;
  for (Vec3 p : points) low = std::min(low, p.y);
  return low;
}

// The largest distance any point moved between two snapshots.
float LargestMove(const std::vector<Vec3>& before, const std::vector<Vec3>& after) {
  float largest = 0;
  for (std::size_t i = 0; i < before.size(); ++i) largest = std::max(largest, glm::length(after[i] - before[i]));
  return largest;
}

TEST(RopeTest, HangsAtRestBetweenLevelAnchors) {
  RopeRig rig;
  rig.Run(3.0f);
  const std::vector<Vec3>& points = rig.rope->points();
  ASSERT_EQ(points.size(), 24u);
  ASSERT_TRUE(AllFinite(points));
  EXPECT_EQ(points.front(), rig.a->transform().position());
  EXPECT_EQ(points.back(), rig.b->transform().position());
  EXPECT_NEAR(rig.rope->restLength(), 2.3f, 1e-5f);
  EXPECT_NEAR(PathLength(points), rig.rope->restLength(), 0.03f * rig.rope->restLength());
  for (std::size_t i = 1; i + 1 < points.size(); ++i) EXPECT_LT(points[i].y, 2.0f) << "point " << i;
  // 2.3 m over a 2 m gap sags by about sqrt(3 * 2 * 0.3 / 8) = 0.47 m.
  const float sag = 2.0f - Lowest(points);
  EXPECT_GT(sag, 0.35f);
  EXPECT_LT(sag, 0.6f);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3 mirror = points[points.size() - 1 - i];
    EXPECT_NEAR(points[i].x, -mirror.x, 0.01f) << "point " << i;
    EXPECT_NEAR(points[i].y, mirror.y, 0.01f) << "point " << i;
    EXPECT_NEAR(points[i].z, 0.0f, 1e-5f) << "point " << i;
  }
  // At rest: one more step hardly moves anything.
  const std::vector<Vec3> before = points;
  rig.Run(kRopeStep);
  EXPECT_LT(LargestMove(before, rig.rope->points()), 2e-3f);
}

TEST(RopeTest, IsBuiltStraightOnTheFirstStep) {
  RopeRig rig;
  EXPECT_FALSE(rig.rope->built());
  EXPECT_TRUE(rig.rope->points().empty());
  rig.rope->Step(0.0f);
  ASSERT_TRUE(rig.rope->built());
  const std::vector<Vec3>& points = rig.rope->points();
  ASSERT_EQ(points.size(), 24u);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float t = static_cast<float>(i) / 23.0f;
    EXPECT_NEAR(glm::length(points[i] - glm::mix(Vec3(-1, 2, 0), Vec3(1, 2, 0), t)), 0.0f, 1e-5f) << i;
  }
}

TEST(RopeTest, DerivesPointCountFromTheGap) {
  struct Row {
    float gap;
    std::size_t points;
  };
  // Just enough 0.1 m segments to cover the gap; coincident anchors still make a rope.
  const Row rows[] = {{2.0f, 21}, {2.05f, 22}, {0.05f, 2}, {0.0f, 2}};
  for (const Row& row : rows) {
    RopeRig rig(Vec3(0, 1, 0), Vec3(row.gap, 1, 0), 0);
    rig.Run(1.0f);
    EXPECT_EQ(rig.rope->points().size(), row.points) << "gap " << row.gap;
    EXPECT_GE(rig.rope->restLength() + 1e-5f, row.gap) << "gap " << row.gap;
    EXPECT_TRUE(AllFinite(rig.rope->points())) << "gap " << row.gap;
  }
}

TEST(RopeTest, HoldsAtMostItsCapOfPoints) {
  const float huge = 3e38f;
  struct Row {
    const char* name;
    Vec3 left, right;
    int pointsPerSpan;
  };
  // A board scaled up a thousandfold, anchors farther apart than a float can measure, an
  // anchor at no place at all, and a count typed with too many zeros.
  const Row rows[] = {{"far", Vec3(0, 1, 0), Vec3(1000, 1, 0), 0},
                      {"beyond a float", Vec3(-huge, 1, 0), Vec3(huge, 1, 0), 0},
                      {"not a number", Vec3(0, 1, 0), Vec3(std::nanf(""), 1, 0), 0},
                      {"explicit", Vec3(0, 1, 0), Vec3(2, 1, 0), 2000000000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RopeRig rig(row.left, row.right, row.pointsPerSpan);
    rig.Run(0.1f);  // the sanitizer builds also watch for conversions out of range
    ASSERT_TRUE(rig.rope->built());
    EXPECT_LE(rig.rope->points().size(), RopeSimulation::kMaxPoints);
    EXPECT_GT(rig.rope->points().size(), RopeSimulation::kMaxPoints / 2) << "the cap, not a rope of nothing";
  }
  // Three anchors: both spans are thinned alike and the middle anchor keeps its point.
  RopeRig rig(Vec3(0, 1, 0), Vec3(2000, 1, 0), 0);
  GameObject* middle = rig.scene.CreateObject("PlugC");
  middle->transform().SetPosition(Vec3(1000, 1, 0));
  rig.rope->anchors = {&rig.a->transform(), &middle->transform(), &rig.b->transform()};
  rig.Run(0.1f);
  EXPECT_LE(rig.rope->points().size(), RopeSimulation::kMaxPoints);
  EXPECT_EQ(rig.rope->anchorPoint(1), rig.rope->points().size() / 2);
  EXPECT_EQ(rig.rope->points()[rig.rope->anchorPoint(1)], Vec3(1000, 1, 0));
}

TEST(RopeTest, RunsThroughEveryAnchor) {
  RopeRig rig;
  GameObject* middle = rig.scene.CreateObject("PlugC");
  middle->transform().SetPosition(Vec3(0, 3, 0));
  rig.rope->anchors = {&rig.a->transform(), &middle->transform(), &rig.b->transform()};
  rig.rope->pointsPerSpan = 10;
  rig.Run(3.0f);
  const std::vector<Vec3>& points = rig.rope->points();
  ASSERT_EQ(points.size(), 23u);
  EXPECT_EQ(rig.rope->anchorPoint(1), 11u);
  EXPECT_EQ(points[11], Vec3(0, 3, 0));
  EXPECT_EQ(points.front(), Vec3(-1, 2, 0));
  EXPECT_EQ(points.back(), Vec3(1, 2, 0));
  EXPECT_TRUE(AllFinite(points));
  // Each 1.1 m span hangs over a gap of about 1.41 m, so it is pulled nearly straight but
  // never much beyond its rest length.
  EXPECT_LT(PathLength(points), 2 * std::sqrt(2.0f) * 1.05f);
}

TEST(RopeTest, WaitsForEveryAnchorBeforeBuilding) {
  RopeRig rig;
  rig.rope->anchors[1] = nullptr;
  rig.Run(0.2f);
  EXPECT_FALSE(rig.rope->built());
  rig.rope->anchors[1] = &rig.b->transform();
  rig.Run(kRopeStep);
  EXPECT_TRUE(rig.rope->built());
  EXPECT_EQ(rig.rope->points().back(), Vec3(1, 2, 0));
}

TEST(RopeTest, MovingBothAnchorsCarriesTheRope) {
  RopeRig rig;
  rig.Run(3.0f);
  const std::vector<Vec3> rest = rig.rope->points();
  const Vec3 by(0.5f, 1.0f, 0.3f);
  // A drag over half a second, then time to settle.
  for (int i = 0; i < 25; ++i) {
    rig.Move(rig.a, by / 25.0f);
    rig.Move(rig.b, by / 25.0f);
    rig.Run(kRopeStep);
  }
  rig.Run(4.0f);
  const std::vector<Vec3>& points = rig.rope->points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(glm::length(points[i] - (rest[i] + by)), 0.0f, 0.02f) << "point " << i;
  }
}

TEST(RopeTest, PullingOneAnchorAwayDragsTheRopeAlong) {
  RopeRig rig;
  rig.Run(3.0f);
  const float sagBefore = 2.0f - Lowest(rig.rope->points());
  // Pulled 1.5 m to the right over a second: beyond the rope's length, so it goes taut.
  for (int i = 0; i < 50; ++i) {
    rig.Move(rig.b, Vec3(0.03f, 0, 0));
    rig.Run(kRopeStep);
  }
  rig.Run(2.0f);
  const std::vector<Vec3>& points = rig.rope->points();
  ASSERT_TRUE(AllFinite(points));
  EXPECT_EQ(points.back(), rig.b->transform().position());
  EXPECT_NEAR(points.back().x, 2.5f, 1e-4f);
  EXPECT_GT(points[points.size() / 2].x, 0.5f) << "the middle follows the pull";
  EXPECT_LT(2.0f - Lowest(points), 0.25f * sagBefore) << "a taut rope hardly sags";
  // Consecutive points stay ordered along the pull: nothing folded back.
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_GT(points[i].x, points[i - 1].x) << i;
}

TEST(RopeTest, SimulationOffFollowsTheAnchorsRigidly) {
  RopeRig rig;
  rig.Run(3.0f);
  rig.rope->SetSimulating(false);
  EXPECT_FALSE(rig.rope->simulating());
  std::vector<Vec3> shape;
  for (Vec3 p : rig.rope->points()) shape.push_back(p - rig.a->transform().position());
  // A board sliding in: both plugs move together, fast, and gravity is not allowed to act.
  const Vec3 perStep(0.1f, -0.04f, 0.02f);
  for (int step = 0; step < 50; ++step) {
    rig.Move(rig.a, perStep);
    rig.Move(rig.b, perStep);
    rig.Run(kRopeStep);
    const Vec3 origin = rig.a->transform().position();
    const std::vector<Vec3>& points = rig.rope->points();
    for (std::size_t i = 0; i < points.size(); ++i) {
      ASSERT_NEAR(glm::length(points[i] - origin - shape[i]), 0.0f, 1e-4f) << "step " << step << " point " << i;
    }
  }
}

TEST(RopeTest, SwitchingBackOnAddsNoVelocity) {
  // Two identical ropes, both paused for the same second; only one is carried 5 m meanwhile.
  // Once back on, the carried one must move exactly like the one that stayed.
  RopeRig still;
  RopeRig carried;
  still.Run(3.0f);
  carried.Run(3.0f);
  still.rope->SetSimulating(false);
  carried.rope->SetSimulating(false);
  const Vec3 perStep(0.1f, 0.02f, 0);
  for (int step = 0; step < 50; ++step) {
    carried.Move(carried.a, perStep);
    carried.Move(carried.b, perStep);
    still.Run(kRopeStep);
    carried.Run(kRopeStep);
  }
  const Vec3 offset = perStep * 50.0f;
  still.rope->SetSimulating(true);
  carried.rope->SetSimulating(true);
  const std::vector<Vec3> before = carried.rope->points();
  carried.Run(kRopeStep);
  EXPECT_LT(LargestMove(before, carried.rope->points()), 5e-3f) << "the first step is not a jolt";
  still.Run(kRopeStep);
  for (int step = 0; step < 50; ++step) {
    still.Run(kRopeStep);
    carried.Run(kRopeStep);
    const std::vector<Vec3>& moved = carried.rope->points();
    const std::vector<Vec3>& reference = still.rope->points();
    for (std::size_t i = 0; i < moved.size(); ++i) {
      ASSERT_NEAR(glm::length(moved[i] - offset - reference[i]), 0.0f, 1e-3f) << "step " << step << " point " << i;
    }
  }
}

TEST(RopeTest, DestroyedAnchorLetsGoOfItsPoint) {
  RopeRig rig;
  rig.Run(3.0f);
  const Vec3 lastBefore = rig.rope->points().back();
  rig.scene.Destroy(rig.b);
  // Still allocated until the end of the frame, but already no anchor: moving it pulls nothing.
  rig.b->transform().SetPosition(Vec3(10, 10, 10));
  rig.Run(kRopeStep);
  EXPECT_LT(glm::length(rig.rope->points().back() - lastBefore), 0.05f);
  rig.scene.FreeDestroyed();
  EXPECT_TRUE(rig.rope->anchors[1].expired());
  rig.Run(8.0f);
  const std::vector<Vec3>& points = rig.rope->points();
  ASSERT_EQ(points.size(), 24u);
  ASSERT_TRUE(AllFinite(points));
  EXPECT_EQ(points.front(), Vec3(-1, 2, 0)) << "the remaining plug still holds its end";
  // The free end swings down under the remaining plug and stays on the rope's length.
  EXPECT_LT(points.back().y, 2.0f - 0.7f * rig.rope->restLength());
  EXPECT_LT(glm::length(points.back() - points.front()), 1.03f * rig.rope->restLength());
}

TEST(RopeTest, PausesWhenNoAnchorIsLeft) {
  RopeRig rig;
  rig.Run(1.0f);
  rig.scene.Destroy(rig.a);
  rig.scene.Destroy(rig.b);
  rig.scene.FreeDestroyed();
  const std::vector<Vec3> before = rig.rope->points();
  rig.Run(1.0f);
  EXPECT_EQ(rig.rope->points(), before);
  rig.rope->SetSimulating(false);
  rig.Run(0.1f);
  EXPECT_EQ(rig.rope->points(), before);
}

TEST(RopeTest, StepRopesSkipsDisabledAndInactiveRopes) {
  RopeRig rig;
  rig.Run(0.1f);
  std::vector<Vec3> before = rig.rope->points();
  rig.rope->SetEnabled(false);
  rig.Run(0.5f);
  EXPECT_EQ(rig.rope->points(), before);
  rig.rope->SetEnabled(true);
  rig.rope->gameObject().SetActive(false);
  rig.Run(0.5f);
  EXPECT_EQ(rig.rope->points(), before);
  rig.rope->gameObject().SetActive(true);
  rig.Run(0.5f);
  EXPECT_GT(LargestMove(before, rig.rope->points()), 0.01f) << "active again, it falls";
}

TEST(RopeTest, RebuildLaysItOutStraightAgain) {
  RopeRig rig;
  rig.Run(2.0f);
  ASSERT_LT(Lowest(rig.rope->points()), 1.8f);
  rig.Move(rig.b, Vec3(0, 0, 1));
  rig.rope->Rebuild();
  const std::vector<Vec3>& points = rig.rope->points();
  ASSERT_EQ(points.size(), 24u);
  EXPECT_EQ(points.back(), Vec3(1, 2, 1));
  for (Vec3 p : points) EXPECT_NEAR(p.y, 2.0f, 1e-5f);
}

// ---- sleep ----

// A rope hung from a standing start and left alone long enough to fall asleep.
struct SleepingRig : RopeRig {
  SleepingRig() {
    Run(8.0f);
    EXPECT_TRUE(rope->sleeping()) << "a rope left alone for 8 s sleeps";
  }
};

// The same rope over the same 8 s, with one anchor trembling by a micrometre every step, which
// keeps it simulating all along: the rope as it would be if ropes never slept.
struct AwakeRig : RopeRig {
  AwakeRig() {
    for (int step = 0; step < 400; ++step) Tremble(step);
    EXPECT_FALSE(rope->sleeping());
  }
  void Tremble(int step) {
    Move(b, Vec3(0, 0, step % 2 == 0 ? 1e-6f : -1e-6f));
    Run(kRopeStep);
  }
};

TEST(RopeTest, FallsAsleepAtRestAndThenHoldsStill) {
  SleepingRig rig;
  const std::vector<Vec3> asleep = rig.rope->points();
  const std::uint64_t revision = rig.rope->revision();
  rig.Run(5.0f);
  EXPECT_TRUE(rig.rope->sleeping());
  EXPECT_EQ(rig.rope->points(), asleep);
  EXPECT_EQ(rig.rope->revision(), revision) << "nothing to redraw while it sleeps";
}

TEST(RopeTest, SleepsOnlyOnceItStoppedMoving) {
  RopeRig rig;
  // Laid out straight, it falls and swings for a good second before it can rest.
  for (int step = 0; step < 75; ++step) {
    rig.Run(kRopeStep);
    ASSERT_FALSE(rig.rope->sleeping()) << "step " << step;
  }
  // An anchor that never stops moving, however slowly, keeps the rope awake.
  for (int step = 0; step < 1000; ++step) {
    rig.Move(rig.b, Vec3(0, 0, step % 2 == 0 ? 1e-4f : -1e-4f));
    rig.Run(kRopeStep);
    ASSERT_FALSE(rig.rope->sleeping()) << "step " << step;
  }
}

TEST(RopeTest, AsleepItHangsWhereTheSimulationHoldsIt) {
  SleepingRig sleeper;
  AwakeRig twin;
  for (int step = 0; step < 200; ++step) twin.Tremble(step);
  EXPECT_LT(LargestMove(twin.rope->points(), sleeper.rope->points()), 5e-3f);
  // Both dragged alike from there: the one that slept swings like the one that never did.
  for (int step = 0; step < 50; ++step) {
    sleeper.Move(sleeper.b, Vec3(0.02f, 0.01f, 0));
    twin.Move(twin.b, Vec3(0.02f, 0.01f, 0));
    sleeper.Run(kRopeStep);
    twin.Run(kRopeStep);
    ASSERT_LT(LargestMove(twin.rope->points(), sleeper.rope->points()), 5e-3f) << "step " << step;
  }
}

TEST(RopeTest, WakesAtTheFirstChangeAndGoesOnLikeARopeThatNeverSlept) {
  struct Row {
    const char* change;
    std::function<void(RopeRig&)> apply;
  };
  const Row rows[] = {
      {"an anchor moved a millimetre", [](RopeRig& rig) { rig.Move(rig.b, Vec3(0.001f, 0, 0)); }},
      {"an anchor replaced by one elsewhere",
       [](RopeRig& rig) {
         GameObject* other = rig.scene.CreateObject("PlugC");
         other->transform().SetPosition(rig.b->transform().position() + Vec3(0, 0, 0.001f));
         rig.rope->anchors[1] = &other->transform();
       }},
      {"an anchor destroyed", [](RopeRig& rig) { rig.scene.Destroy(rig.b); }},
      {"gravity", [](RopeRig& rig) { rig.rope->gravity = Vec3(0, -9.7f, 0); }},
      {"segment length", [](RopeRig& rig) { rig.rope->segmentLength = 0.099f; }},
      {"damping", [](RopeRig& rig) { rig.rope->damping = 0.06f; }},
      {"iterations", [](RopeRig& rig) { rig.rope->iterations = 7; }},
      {"simulation switched off and on", [](RopeRig& rig) {
         rig.rope->SetSimulating(false);
         rig.rope->SetSimulating(true);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    SleepingRig sleeper;
    AwakeRig twin;
    const std::uint64_t revision = sleeper.rope->revision();
    row.apply(sleeper);
    row.apply(twin);
    sleeper.Run(kRopeStep);
    twin.Run(kRopeStep);
    EXPECT_FALSE(sleeper.rope->sleeping());
    EXPECT_NE(sleeper.rope->revision(), revision);
    // From where it slept, which is where the awake rope hangs, it moves as the awake one does.
    float farthest = 0;
    for (int step = 0; step < 25; ++step) {
      farthest = std::max(farthest, LargestMove(twin.rope->points(), sleeper.rope->points()));
      sleeper.Run(kRopeStep);
      twin.Run(kRopeStep);
    }
    EXPECT_LT(farthest, 5e-3f);
  }
}

TEST(RopeTest, WakesToFollowAMoveAndSleepsAgainWhenItSettles) {
  SleepingRig rig;
  for (int i = 0; i < 25; ++i) {
    rig.Move(rig.b, Vec3(0, 0.02f, 0.02f));
    rig.Run(kRopeStep);
    ASSERT_FALSE(rig.rope->sleeping());
    ASSERT_EQ(rig.rope->points().back(), rig.b->transform().position()) << "step " << i;
  }
  rig.Run(8.0f);
  EXPECT_TRUE(rig.rope->sleeping());
  EXPECT_EQ(rig.rope->points().back(), rig.b->transform().position());
}

TEST(RopeTest, RigidRopeChangesOnlyWhenItsAnchorsMove) {
  RopeRig rig;
  rig.Run(1.0f);
  rig.rope->SetSimulating(false);
  rig.Run(kRopeStep);
  const std::uint64_t revision = rig.rope->revision();
  rig.Run(1.0f);
  EXPECT_EQ(rig.rope->revision(), revision);
  rig.Move(rig.a, Vec3(0.1f, 0, 0));
  rig.Move(rig.b, Vec3(0.1f, 0, 0));
  rig.Run(kRopeStep);
  EXPECT_NE(rig.rope->revision(), revision);
}

}  // namespace
