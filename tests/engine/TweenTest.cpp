/*
 * Checks the tween engine by stepping it by hand and comparing where the tweened transforms and
 * plain values stand after a known number of frames. The easing curves are tested first as bare
 * functions; later tests create tweens on objects of a scene, advance game and real time through
 * explicit updates, then read positions, handles and completion counts. Nothing moves between
 * updates, so the number and size of the steps decide every expected value. End values are mostly
 * compared exactly, while values that pass through a parent or through angles get a tolerance.
 * Tests that provoke an error mute the log's echo and look for the message in its history.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweener.h"

namespace glm {
// Readable failures for positions and scales.
inline void PrintTo(const vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of Color
// itself; in the anonymous namespace below it would not be picked up for failure messages.
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine

using namespace engine;

namespace {

// Stands in for an image whose fill amount and tint the UI tweens.
class Fill : public Component {
 public:
  // Starts at 0, so a linear tween to 1 reads as its own progress: 0.5 after half the duration.
  float amount = 0;
  Color tint = Color::White();
};

// For positions that went through a parent's transform, where rounding may leave a tiny
// difference. Values a tween writes directly are compared with EXPECT_EQ instead. Each axis is
// checked on its own, but the message prints the whole vector.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of " << testing::PrintToString(actual);
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of " << testing::PrintToString(actual);
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z of " << testing::PrintToString(actual);
}

// GoogleTest builds a new fixture for every test, so each starts with an empty scene and no
// tweens. The tweener is declared after the scene and is therefore destroyed before it, while the
// transforms its tweens point to still exist.
class TweenTest : public testing::Test {
 protected:
  // The scene owns the object; the reference is good until the object is destroyed and freed.
  // Names need not differ: loops call this repeatedly with the default and get a new object at the
  // origin each time.
  Transform& Make(const char* name = "A", Transform* parent = nullptr) {
    return scene.CreateObject(name, parent)->transform();
  }
  // Frames where game and real time run together.
  void Frames(int count, double delta) {
    // The first argument is game time, the second real time. Tests that need the two to differ
    // call Update themselves.
    for (int i = 0; i < count; ++i) tweener.Update(delta, delta);
  }

  Scene scene;
  Tweener tweener;
};

// ---------------------------------------------------------------------------------------------
// Easing curves

struct EasePoint {
  // Ease is both the scope of the curve constants and the function that evaluates a curve. Lookup
  // in front of "::" passes over functions, so Ease::Linear and Ease(type, t) can stand side by
  // side.
  EaseType type;
  float t;
  float expected;
};

TEST(TweenEase, CurvesPassThroughTheirKnownPoints) {
  // The values can be worked out by hand. OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375; InOutQuad
  // at 0.75 is 1 - 2 * 0.25 * 0.25 = 0.875; OutCubic at 0.5 is 1 - 0.125 = 0.875. The Flash points
  // fit t - sin(2 * pi * t) / (4 * pi): at 0.25 that is 0.25 - 0.0795775 = 0.1704225.
  const EasePoint points[] = {
      {Ease::Linear, 0.5f, 0.5f},       {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},  {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.5f, 0.5f},    {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::OutCubic, 0.5f, 0.875f},   {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::Flash, 0.5f, 0.5f},        {Ease::Flash, 0.25f, 0.1704225f},
      {Ease::Flash, 0.75f, 0.8295775f},
  };
  for (const EasePoint& point : points) {
    // All cases share the assertion below, so the trace is what tells which curve and which point
    // failed.
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(point.type) << " at "
                                    << point.t);
    EXPECT_NEAR(Ease(point.type, point.t), point.expected, 1e-6f);
  }
}

// The exact-ends test and the move test loop over this list. A curve left out of it gets neither
// check.
const EaseType AllEases[] = {Ease::Linear,   Ease::InQuad,  Ease::OutQuad,   Ease::InOutQuad,
                             Ease::OutCubic, Ease::OutBack, Ease::InOutSine, Ease::Flash};

// Exact equality is intended. Tweens are expected to land on their goal to the last bit, and a
// curve that ended at 0.9999999 could leave them a hair short.
TEST(TweenEase, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (const EaseType type : AllEases) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_EQ(Ease(type, 0.0f), 0.0f);
    EXPECT_EQ(Ease(type, 1.0f), 1.0f);
    EXPECT_EQ(Ease(type, -0.5f), 0.0f);  // out-of-range progress is clamped
    EXPECT_EQ(Ease(type, 1.5f), 1.0f);
  }
}

TEST(TweenEase, OutBackOvershootsAndSettles) {
  float peak = 0;
  // The ends are left out, being 0 and 1 by the test above. With the usual constant of 1.70158 the
  // curve peaks at about 1.10 near t = 0.58, in the middle of the band allowed below.
  for (int i = 1; i < 100; ++i) peak = std::max(peak, Ease(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(peak, 1.15f);
}

TEST(TweenEase, FlashKeepsTheSameSpeedAcrossTheLoopPoint) {
  // A looping camera turn must not halt or jerk where one loop restarts the next.
  const float h = 1e-3f;
  // A one-sided slope: the curve is exactly 0 at the start, so its value at h divided by h is the
  // speed there. The next line does the same backwards from the exact 1 at the end. Equal slopes
  // of 0.5 are what make the seam between two loops invisible.
  const float speedLeavingStart = Ease(Ease::Flash, h) / h;
  const float speedArrivingAtEnd = (1.0f - Ease(Ease::Flash, 1.0f - h)) / h;
  EXPECT_NEAR(speedLeavingStart, 0.5f, 1e-2f);
  EXPECT_NEAR(speedArrivingAtEnd, 0.5f, 1e-2f);
  float previous = 0;
  // With a slope of at least about one half, each hundredth of progress adds roughly 0.005, far
  // more than float rounding, so a strict comparison is sound.
  for (int i = 1; i <= 100; ++i) {
    const float now = Ease(Ease::Flash, i / 100.0f);
    EXPECT_GT(now, previous) << "never turns back, at step " << i;
    previous = now;
  }
}

// ---------------------------------------------------------------------------------------------
// Moves, completion and timing

TEST_F(TweenTest, MoveReachesItsEndExactlyAndCompletesOnce) {
  for (const EaseType type : AllEases) {
    SCOPED_TRACE(static_cast<int>(type));
    Transform& t = Make();
    t.SetPosition({0.1f, 0.2f, 0.3f});
    // Numbers without an exact binary form, so that start + (goal - start) may miss the goal by a
    // rounding error. The exact comparison below demands that the last step lands on the goal
    // itself.
    const Vec3 goal{0.7f, -1.3f, 2.9f};
    int completions = 0;
    TweenHandle move = tweener.Move(t, goal, 1.0f).SetEase(type).OnComplete([&] {
      ++completions;
    });
    // Ten additions of 0.1 in double give 0.9999999999999999, just under the duration of 1.
    Frames(9, 0.1);  // tenths do not add up exactly; the tenth frame must still finish it
    EXPECT_TRUE(move.isActive());
    EXPECT_EQ(completions, 0);
    Frames(1, 0.1);
    EXPECT_EQ(t.position(), goal);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(move.isActive());
    // Further frames show that a finished tween neither writes its target nor calls its completion
    // a second time.
    Frames(5, 0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.position(), goal);
  }
  // One tween was made per curve; each must have given up its place on finishing.
  EXPECT_EQ(tweener.activeCount(), 0);
}

TEST_F(TweenTest, FloatDurationsEndOnTheFrameTheyAreDue) {
  // 0.1f and 0.4f are a hair above their decimal values; at 60 frames a second they must still
  // end on frame 6 and 24, not one frame late.
  const struct {
    // The frame count is the duration times 60: 0.3 s gives 18 frames.
    float duration;
    int frames;
  } cases[] = {{0.1f, 6}, {0.2f, 12}, {0.3f, 18}, {0.4f, 24}, {0.6f, 36}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    Transform& t = Make();
    int completions = 0;
    tweener.Move(t, {1, 0, 0}, c.duration).OnComplete([&] { ++completions; });
    // Stopping one frame short checks the other side too: the tolerance that ends a tween on time
    // must not end it a frame early.
    Frames(c.frames - 1, 1.0 / 60);
    EXPECT_EQ(completions, 0);
    Frames(1, 1.0 / 60);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, TweensEaseOutQuadWhenGivenNoEase) {
  Transform& t = Make();
  tweener.Move(t, {4, 0, 0}, 1.0f);
  Frames(1, 0.5);
  // OutQuad at half time is 0.75, and 0.75 of 4 is 3. A linear default would give 2.
  EXPECT_FLOAT_EQ(t.position().x, 3.0f);
}

TEST_F(TweenTest, LocalMoveWorksInTheParentsSpaceAndMoveInTheWorld) {
  Transform& parent = Make("Parent");
  parent.SetPosition({10, 0, 0});
  Transform& local = Make("Local", &parent);
  Transform& world = Make("World", &parent);
  tweener.LocalMove(local, {1, 2, 3}, 0.5f);
  tweener.Move(world, {1, 2, 3}, 0.5f);
  // The parent stands at x = 10. The local goal of 1 therefore ends at world x 11, while the world
  // goal of 1 needs a local x of 1 - 10 = -9.
  Frames(2, 0.25);
  EXPECT_EQ(local.localPosition(), Vec3(1, 2, 3));
  ExpectNear(local.position(), {11, 2, 3});
  ExpectNear(world.position(), {1, 2, 3});
  ExpectNear(world.localPosition(), {-9, 2, 3});
}

TEST_F(TweenTest, DelayHoldsTheTweenAndTheRestOfTheFrameCounts) {
  Transform& t = Make();
  tweener.Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(1, 0.25);
  EXPECT_EQ(t.position(), Vec3(0, 0, 0));
  Frames(1, 0.5);  // 0.25 s of it finishes the delay, 0.25 s moves
  EXPECT_FLOAT_EQ(t.position().x, 1.0f);
  // Brings the total to 1.5 s, which is the delay of 0.5 s plus the duration of 1 s, so the tween
  // ends on exactly this frame.
  Frames(3, 0.25);
  EXPECT_EQ(t.position(), Vec3(4, 0, 0));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsNotAtCreation) {
  Transform& t = Make();
  tweener.Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(1, 0.25);
  t.SetPosition({6, 0, 0});  // something else moves it while the tween waits
  Frames(1, 0.25);           // the delay ends exactly here: the tween starts from 6
  EXPECT_FLOAT_EQ(t.position().x, 6.0f);
  Frames(1, 0.5);
  // Halfway from 6 to 10. Had the start been read at creation, when the object stood at 0, this
  // would be 5.
  EXPECT_FLOAT_EQ(t.position().x, 8.0f);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndOnTheFirstUpdate) {
  Transform& t = Make();
  int completions = 0;
  // Endless loops of no length could never be counted through. The zero duration has to win over
  // the loop count, giving one jump and one completion.
  tweener.Scale(t, {2, 3, 4}, 0.0f).SetLoops(-1).OnComplete([&] { ++completions; });
  EXPECT_EQ(t.localScale(), Vec3(1, 1, 1));  // nothing happens before an update
  tweener.Update(0.0, 0.0);                  // not even time has to pass
  EXPECT_EQ(t.localScale(), Vec3(2, 3, 4));
  EXPECT_EQ(completions, 1);
  Frames(3, 0.1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileGameTimeStandsStill) {
  Transform& real = Make("Real");
  Transform& game = Make("Game");
  // SetUpdate(true) puts the tween on real time, the second argument of Update. The other one
  // keeps to game time, the first argument.
  tweener.MoveX(real, 1, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  tweener.MoveX(game, 1, 1.0f).SetEase(Ease::Linear);
  tweener.Update(0.0, 0.25);
  tweener.Update(0.0, 0.25);
  EXPECT_FLOAT_EQ(real.position().x, 0.5f);
  EXPECT_EQ(game.position().x, 0.0f);
  // Real time adds up to 0.75 s here and game time to 0.5 s, which the two positions show
  // directly, as both tweens are linear over one unit in one second.
  tweener.Update(0.5, 0.25);  // time scale 2
  EXPECT_FLOAT_EQ(real.position().x, 0.75f);
  EXPECT_FLOAT_EQ(game.position().x, 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Killing

TEST_F(TweenTest, KilledTweenStaysPutAndRunsNoCompletion) {
  Transform& t = Make();
  int completions = 0;
  TweenHandle move = tweener.MoveX(t, 4, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    ++completions;
  });
  Frames(1, 0.5);
  move.Kill();
  EXPECT_FALSE(move.isActive());
  // Two more seconds, longer than the whole tween, so a tween that had survived the kill would
  // have reached 4 and completed.
  Frames(4, 0.5);
  EXPECT_FLOAT_EQ(t.position().x, 2.0f);
  EXPECT_EQ(completions, 0);
  move.Kill(true);  // a dead handle does nothing, even when asked to complete
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
  Transform& running = Make("Running");
  Transform& waiting = Make("Waiting");
  int completions = 0;
  TweenHandle move = tweener.Move(running, {4, 5, 6}, 1.0f).OnComplete([&] { ++completions; });
  tweener.MoveBy(waiting, {0, 2, 0}, 1.0f).SetDelay(3).OnComplete([&] { ++completions; });
  Frames(1, 0.25);
  // The end value is written and the completion runs inside Kill itself; the checks follow without
  // another update.
  move.Kill(true);
  EXPECT_EQ(running.position(), Vec3(4, 5, 6));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweener.Kill(&waiting, true), 1);  // still in its delay: it adds its whole delta
  EXPECT_EQ(waiting.position(), Vec3(0, 2, 0));
  EXPECT_EQ(completions, 2);
  // Four seconds cover the waiting tween's delay of 3 s and its duration of 1 s. If the kill had
  // left it alive, it would add its delta and complete again by now.
  Frames(8, 0.5);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, KillByTransformStopsItsTransformTweensOnly) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  tweener.Move(a, {1, 1, 1}, 1.0f);
  tweener.MoveY(a, 3, 1.0f);
  tweener.Scale(a, {2, 2, 2}, 1.0f);
  tweener.Rotate(a, {0, 90, 0}, 1.0f);
  tweener.PunchScale(a, {1, 1, 1}, 1.0f);
  tweener.Move(b, {1, 1, 1}, 1.0f).SetEase(Ease::Linear);
  Frames(1, 0.25);
  const Vec3 heldPosition = a.position();
  const Vec3 heldScale = a.localScale();

  // The target of a transform tween is its Transform, not its GameObject.
  EXPECT_EQ(tweener.Kill(&a.gameObject()), 0);
  EXPECT_TRUE(tweener.IsTweening(&a));
  // Five tweens were made on this transform: the move, the one-axis move, the scale, the rotation
  // and the punch. Kill returns how many it ended.
  EXPECT_EQ(tweener.Kill(&a), 5);
  EXPECT_FALSE(tweener.IsTweening(&a));
  // Together with the first frame this makes one full second, so the tween on the other transform
  // must have reached its end untouched by the kill.
  Frames(3, 0.25);
  EXPECT_EQ(a.position(), heldPosition);
  EXPECT_EQ(a.localScale(), heldScale);
  EXPECT_EQ(b.position(), Vec3(1, 1, 1));
}

TEST_F(TweenTest, KillByTargetStopsValueTweensOfThatTargetOnly) {
  GameObject* a = scene.CreateObject("A");
  GameObject* b = scene.CreateObject("B");
  Fill* fillA = a->AddComponent<Fill>();
  Fill* fillB = b->AddComponent<Fill>();
  // Just its address matters, as a key to kill by; the value is not read.
  const int cameraKey = 0;  // a target that is no scene object
  float fieldOfView = 60;
  // The target must be named with SetTarget because the lambdas hide the pointer they hold. It is
  // also the key that Kill(fillA) looks for below.
  auto fillTween = [&](Fill* fill) {
    return tweener
        .To([fill] { return fill->amount; }, [fill](float v) { fill->amount = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTarget(fill);
  };
  fillTween(fillA);
  fillTween(fillB);
  tweener.To([fillA] { return fillA->tint; }, [fillA](Color c) { fillA->tint = c; },
             Color::Clear(), 1.0f)
      .SetTarget(fillA);
  tweener.To([&] { return fieldOfView; }, [&](float v) { fieldOfView = v; }, 40.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetTarget(&cameraKey);
  // Keyed by the object's transform, not by its Fill, so it outlives Kill(fillA) and reaches 5.
  tweener.MoveX(a->transform(), 5, 1.0f).SetEase(Ease::Linear);
  Frames(1, 0.5);

  // The amount tween and the tint tween of the first Fill. The second Fill's tween has another key
  // and runs on to 1.
  EXPECT_EQ(tweener.Kill(fillA), 2);
  EXPECT_EQ(tweener.Kill(&cameraKey), 1);
  const Color heldTint = fillA->tint;
  Frames(1, 0.5);
  EXPECT_FLOAT_EQ(fillA->amount, 0.5f);
  EXPECT_EQ(fillA->tint, heldTint);
  // Halfway from 60 to 40, where the kill stopped it.
  EXPECT_FLOAT_EQ(fieldOfView, 50.0f);
  EXPECT_EQ(fillB->amount, 1.0f);
  EXPECT_EQ(a->transform().position().x, 5.0f);
}

TEST_F(TweenTest, KillAllStopsEverything) {
  Transform& t = Make();
  float value = 0;
  int completions = 0;
  tweener.Move(t, {1, 1, 1}, 1.0f).OnComplete([&] { ++completions; });
  tweener.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
  // Without an argument KillAll does not complete the tweens. As no update has run yet, both
  // targets still hold their start values below.
  EXPECT_EQ(tweener.KillAll(), 2);
  EXPECT_EQ(tweener.activeCount(), 0);
  Frames(4, 0.5);
  EXPECT_EQ(t.position(), Vec3(0, 0, 0));
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, AHandleNeverReachesTheTweenThatReusesItsSlot) {
  Transform& t = Make();
  TweenHandle old = tweener.MoveX(t, 1, 1.0f);
  old.Kill();
  TweenHandle fresh = tweener.MoveY(t, 1, 1.0f).SetEase(Ease::Linear);
  // Called through the dead handle. If either call reached the new tween, a delay of 5 s or the
  // kill would keep y at 0; the check below finds it halfway instead.
  old.SetDelay(5).Kill();
  EXPECT_FALSE(old.isActive());
  EXPECT_TRUE(fresh.isActive());
  Frames(1, 0.5);
  EXPECT_FLOAT_EQ(t.position().y, 0.5f);
}

TEST_F(TweenTest, AHandleOutlivingItsTweenerReadsInactive) {
  Transform& t = Make();
  TweenHandle handle;
  {
    Tweener shortLived;
    handle = shortLived.Move(t, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(handle.isActive());
  }
  EXPECT_FALSE(handle.isActive());
  // Each setter on a dead handle still returns a handle, so the chain can be written to its end.
  // Kill(true) writes no end value either: the position stays at the origin.
  handle.SetEase(Ease::Linear).SetDelay(1).OnComplete([] {}).Kill(true);  // all harmless
  EXPECT_EQ(t.position(), Vec3(0, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// One-axis, additive, scale and punch

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxesToOtherWriters) {
  Transform& t = Make();
  tweener.MoveY(t, 5, 1.0f).SetEase(Ease::Linear);
  // The test writes x and z before each update and passes the current y through. A tween that
  // wrote back a whole position remembered from its start would reset x and z to 0. Height rises
  // by 5 * 0.25 = 1.25 a frame.
  for (int frame = 1; frame <= 4; ++frame) {
    // A drag moves the piece across the board while its height tweens.
    t.SetPosition({frame * 1.0f, t.position().y, frame * -2.0f});
    tweener.Update(0.25, 0.25);
    EXPECT_EQ(t.position().x, frame * 1.0f);
    EXPECT_EQ(t.position().z, frame * -2.0f);
    EXPECT_FLOAT_EQ(t.position().y, frame * 1.25f);
  }
}

TEST_F(TweenTest, LocalOneAxisMoveWorksInTheParentsSpace) {
  Transform& parent = Make("Parent");
  parent.SetPosition({0, 10, 0});
  Transform& t = Make("Child", &parent);
  t.SetLocalPosition({1, 2, 3});
  // Two tweens share one transform at the same time, and each may write just its own axis. The
  // local y of 2 belongs to neither, and the parent adds 10 to it in the world.
  tweener.LocalMoveZ(t, -3, 0.5f);
  tweener.LocalMoveX(t, 7, 0.5f);
  Frames(2, 0.25);
  EXPECT_EQ(t.localPosition(), Vec3(7, 2, -3));
  ExpectNear(t.position(), {7, 12, -3});
}

TEST_F(TweenTest, AdditiveMovesStackWithEachOtherAndWithOtherWriters) {
  Transform& t = Make();
  t.SetPosition({1, 1, 1});
  // Over four frames x gains 1, y gains 2 within the first two frames, and z gains 4 * 0.25 from
  // the drift: (1, 1, 1) becomes (2, 3, 2). This holds if each update adds its step to whatever
  // position it finds, not to a remembered start.
  tweener.MoveBy(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
  tweener.MoveBy(t, {0, 2, 0}, 0.5f).SetEase(Ease::Linear);
  for (int frame = 1; frame <= 4; ++frame) {
    t.SetPosition(t.position() + Vec3(0, 0, 0.25f));  // a coin drifting on its own
    tweener.Update(0.25, 0.25);
  }
  ExpectNear(t.position(), {2, 3, 2});
}

TEST_F(TweenTest, LocalMoveByAddsInTheParentsSpace) {
  Transform& parent = Make("Parent");
  parent.SetLocalScale({2, 2, 2});
  Transform& t = Make("Child", &parent);
  // Neither tween is given an ease, so they run the curved default, yet their steps must still sum
  // to the full delta. The parent's scale of 2 doubles the result in the world.
  tweener.LocalMoveBy(t, {1, 0, 0}, 0.5f);
  tweener.LocalMoveBy(t, {0, 1, 0}, 0.5f);
  Frames(2, 0.25);
  ExpectNear(t.localPosition(), {1, 1, 0});
  ExpectNear(t.position(), {2, 2, 0});
}

TEST_F(TweenTest, ScaleTweensTheLocalScale) {
  Transform& parent = Make("Parent");
  parent.SetLocalScale({2, 2, 2});
  Transform& t = Make("Child", &parent);
  // The curve overshoots on the way, but the end must be exact. The parent's scale of 2 plays no
  // part in the goal.
  tweener.Scale(t, {3, 1, 0.5f}, 0.5f).SetEase(Ease::OutBack);
  Frames(2, 0.25);
  EXPECT_EQ(t.localScale(), Vec3(3, 1, 0.5f));
}

// The fields stand in the opposite order to the arguments of PunchScale, which takes the vibrato
// first.
struct PunchCase {
  float elasticity;
  int vibrato;
};

TEST_F(TweenTest, PunchSwingsAroundTheStartScaleAndReturnsExactlyToIt) {
  const PunchCase cases[] = {{1.0f, 10}, {0.5f, 4}, {0.0f, 1}};
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "elasticity " << c.elasticity << " vibrato " << c.vibrato);
    Transform& t = Make();
    const Vec3 start{1, 2, 1};
    t.SetLocalScale(start);
    int completions = 0;
    tweener.PunchScale(t, {0.5f, 0.5f, 0}, 1.0f, c.vibrato, c.elasticity)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completions; });
    float highest = start.x, lowest = start.x;
    // A step of 1/64 is exact in binary, so 63 frames stop precisely one frame short and the 64th
    // lands on 1 s without rounding.
    for (int frame = 0; frame < 63; ++frame) {
      tweener.Update(1.0 / 64, 1.0 / 64);
      highest = std::max(highest, t.localScale().x);
      lowest = std::min(lowest, t.localScale().x);
      // The punch has no z part, so z may not change by even a rounding error.
      EXPECT_EQ(t.localScale().z, start.z);
    }
    // The swing has to reach at least half of the punch of 0.5.
    EXPECT_GT(highest, start.x + 0.25f);
    // With elasticity the scale must also swing below its start, by 0.05 at 1 and 0.025 at 0.5.
    // With none it stays at or above the start, give or take rounding.
    if (c.elasticity > 0) {
      EXPECT_LT(lowest, start.x - 0.05f * c.elasticity);
    } else {
      EXPECT_GE(lowest, start.x - 1e-6f);
    }
    EXPECT_EQ(completions, 0);
    tweener.Update(1.0 / 64, 1.0 / 64);
    // The end is the start scale itself, compared exactly; a leftover from the swing would pile up
    // over repeated punches.
    EXPECT_EQ(t.localScale(), start);
    EXPECT_EQ(completions, 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Rotation

struct TurnCase {
  RotateMode mode;
  // Half of 359 is 179.5 for the full turn. The shortest way is one degree back, so its half is
  // -0.5, read as 359.5.
  float halfwayYaw;
};

TEST_F(TweenTest, ShortestTurnsBackOneDegreeWhileFullTurnGoesAllTheWayRound) {
  const TurnCase cases[] = {{RotateMode::FullTurn, 179.5f}, {RotateMode::Shortest, 359.5f}};
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.mode == RotateMode::FullTurn ? "full turn" : "shortest");
    Transform& t = Make();
    tweener.Rotate(t, {0, 359, 0}, 1.0f, c.mode).SetEase(Ease::Linear);
    // After a quarter of the time the full turn stands at 359 / 4 = 89.75 and the shortest way at
    // -0.25, read as 359.75.
    Frames(1, 0.25);
    if (c.mode == RotateMode::FullTurn) {
      EXPECT_NEAR(t.eulerAngles().y, 89.75f, 1e-3f);  // on its way round, not back
    } else {
      EXPECT_NEAR(t.eulerAngles().y, 359.75f, 1e-3f);
    }
    Frames(1, 0.25);
    EXPECT_NEAR(t.eulerAngles().y, c.halfwayYaw, 1e-3f);
    Frames(2, 0.25);
    // Both modes end at the same angle; they differ just in the way there.
    EXPECT_NEAR(t.eulerAngles().y, 359.0f, 1e-3f);
    EXPECT_NEAR(t.eulerAngles().x, 0.0f, 1e-3f);
  }
}

TEST_F(TweenTest, FullTurnInterpolatesTheAnglesLiterallyPastOneTurn) {
  Transform& t = Make();
  t.SetEulerAngles({0, 10, 0});
  std::vector<float> yaws;
  // Yaw 10 and yaw 730 are the same orientation, so the shortest way between them would be no turn
  // at all. The two turns exist solely in the angles taken as plain numbers.
  tweener.Rotate(t, {0, 730, 0}, 1.0f, RotateMode::FullTurn).SetEase(Ease::Linear);
  for (int frame = 0; frame < 8; ++frame) {
    tweener.Update(0.125, 0.125);
    yaws.push_back(t.eulerAngles().y);
  }
  // 10 + 90 per frame: two whole turns, read back in [0, 360).
  const float expected[] = {100, 190, 280, 10, 100, 190, 280, 10};
  for (int frame = 0; frame < 8; ++frame) EXPECT_NEAR(yaws[frame], expected[frame], 1e-2f);
}

TEST_F(TweenTest, LocalRotateTurnsInTheParentsSpace) {
  Transform& parent = Make("Parent");
  parent.SetEulerAngles({0, 90, 0});
  Transform& t = Make("Child", &parent);
  tweener.LocalRotate(t, {0, 45, 0}, 0.5f);
  Frames(2, 0.25);
  EXPECT_NEAR(t.localEulerAngles().y, 45.0f, 1e-3f);
  // Both turns are about the same axis, so the parent's 90 and the child's 45 simply add up.
  EXPECT_NEAR(t.eulerAngles().y, 135.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Loops

TEST_F(TweenTest, EndlessRestartLoopJumpsBackEachLoopAndNeverCompletes) {
  Transform& t = Make();
  int completions = 0;
  TweenHandle loop = tweener.MoveX(t, 1, 1.0f)
                         .SetEase(Ease::Linear)
                         .SetLoops(-1, LoopType::Restart)
                         .OnComplete([&] { ++completions; });
  // Two hundred quarter-second frames are 50 loops. On each fourth frame a loop ends exactly and
  // the position reads 0, the start of the next loop, not 1. ASSERT stops at the first wrong
  // frame.
  for (int frame = 1; frame <= 200; ++frame) {
    tweener.Update(0.25, 0.25);
    ASSERT_FLOAT_EQ(t.position().x, (frame % 4) * 0.25f) << "frame " << frame;
  }
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(loop.isActive());
}

TEST_F(TweenTest, FiniteLoopsCompleteOnceAfterTheLastLoop) {
  Transform& restart = Make("Restart");
  Transform& yoyo = Make("Yoyo");
  int completions = 0;
  tweener.MoveX(restart, 1, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] {
    ++completions;
  });
  tweener.MoveX(yoyo, 1, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
    ++completions;
  });
  // At 1.5 s the three-loop tween is halfway through its second loop, and the yoyo is halfway back
  // in its last one.
  Frames(6, 0.25);
  EXPECT_FLOAT_EQ(restart.position().x, 0.5f);
  EXPECT_FLOAT_EQ(yoyo.position().x, 0.5f);  // on its way back
  Frames(1, 0.25);
  EXPECT_FLOAT_EQ(yoyo.position().x, 0.25f);
  Frames(1, 0.25);
  EXPECT_EQ(yoyo.position().x, 0.0f);  // a yoyo of two loops ends where it began
  EXPECT_EQ(completions, 1);
  // At 3 s the last loop ends and the position stays at 1; jumping back to 0 belongs to a loop
  // that has another one after it.
  Frames(4, 0.25);
  EXPECT_EQ(restart.position().x, 1.0f);
  EXPECT_EQ(completions, 2);
}

// ---------------------------------------------------------------------------------------------
// Value tweens

TEST_F(TweenTest, ValueTweensReadTheirStartWhenTheyStartAndLandOnTheEnd) {
  float alpha = 0;
  Vec3 offset{0, 0, 0};
  Color clear = Color::Black();
  tweener.To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear);
  tweener.To([&] { return offset; }, [&](Vec3 v) { offset = v; }, Vec3(0.3f, 0.6f, 0.9f), 1.0f)
      .SetEase(Ease::InOutSine);
  tweener.To([&] { return clear; }, [&](Color c) { clear = c; }, Color{0.1f, 0.2f, 0.3f, 0.4f},
             1.0f)
      .SetEase(Ease::OutCubic);
  alpha = 0.5f;  // set after creation, before the first update: this is the start
  Frames(1, 0.5);
  // Halfway from 0.5 to 1. A start read at creation would have been 0 and given 0.5 here.
  EXPECT_FLOAT_EQ(alpha, 0.75f);
  Frames(1, 0.5);
  EXPECT_EQ(alpha, 1.0f);
  EXPECT_EQ(offset, Vec3(0.3f, 0.6f, 0.9f));
  // The extra parentheses keep the preprocessor from splitting the braced value into several macro
  // arguments at its commas.
  EXPECT_EQ(clear, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST_F(TweenTest, ValueTweenWithoutAGetterOrSetterIsRefused) {
  // Muted because the error is expected. Clearing the history makes sure that a match below comes
  // from this call and not from an earlier test.
  Log::SetEcho(false);
  Log::ClearHistory();
  float value = 0;
  TweenHandle noSetter = tweener.To([&] { return value; }, nullptr, 1.0f, 1.0f);
  Log::SetEcho(true);
  EXPECT_FALSE(noSetter.isActive());
  EXPECT_EQ(tweener.activeCount(), 0);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "getter and a setter"));
}

TEST_F(TweenTest, ASetterThatKillsItsOwnTweenStopsItWithoutCompletion) {
  float value = 0;
  int completions = 0;
  // Declared ahead so that the setter can capture it. The tween does not run before the first
  // update, so the handle has been assigned by the time the setter uses it.
  TweenHandle self;
  self = tweener
             .To([&] { return value; },
                 [&](float v) {
                   value = v;
                   if (v >= 0.5f) self.Kill();
                 },
                 1.0f, 1.0f)
             .SetEase(Ease::Linear)
             .OnComplete([&] { ++completions; });
  // The second frame sets 0.5 and kills the tween from within its own step; the remaining six must
  // neither write the value nor complete it.
  Frames(8, 0.25);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(self.isActive());
}

// ---------------------------------------------------------------------------------------------
// Completions that start and kill tweens

TEST_F(TweenTest, ACompletionChainsATweenThatStartsWhereTheFirstEndedOnTheNextUpdate) {
  Transform& t = Make();
  TweenHandle second;
  tweener.Move(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    second = tweener.Move(t, {2, 3, 0}, 0.5f).SetEase(Ease::Linear);
  });
  Frames(1, 0.5);
  EXPECT_EQ(t.position(), Vec3(2, 0, 0));  // the chained tween did not run in this update
  EXPECT_TRUE(second.isActive());
  // Half of the second tween. It took its start from where the first one ended, so x stays at 2
  // and y is half of 3.
  Frames(1, 0.25);
  ExpectNear(t.position(), {2, 1.5f, 0});
  Frames(1, 0.25);
  EXPECT_EQ(t.position(), Vec3(2, 3, 0));
  EXPECT_FALSE(second.isActive());
}

TEST_F(TweenTest, ACompletionMayKillItsOwnTargetsTweensAndItself) {
  Transform& t = Make();
  int scaleCompletions = 0;
  int moveCompletions = 0;
  // Long enough to be still running when the move completes at 0.5 s. By then it is a quarter of
  // the way from 1 to 3, hence the 1.5 held below.
  tweener.Scale(t, {3, 3, 3}, 2.0f).SetEase(Ease::Linear).OnComplete([&] {
    ++scaleCompletions;
  });
  TweenHandle move;
  move = tweener.MoveX(t, 1, 0.5f).OnComplete([&] {
    ++moveCompletions;
    move.Kill(true);                  // already finished: nothing happens
    EXPECT_EQ(tweener.Kill(&t), 1);   // the scale; the completing move is no longer counted
    tweener.MoveY(t, 1, 0.5f).SetEase(Ease::Linear);  // made after the kill: it runs
  });
  Frames(1, 0.5);
  EXPECT_EQ(moveCompletions, 1);
  const Vec3 heldScale = t.localScale();
  EXPECT_FLOAT_EQ(heldScale.x, 1.5f);
  Frames(4, 0.25);
  EXPECT_EQ(t.localScale(), heldScale);
  EXPECT_EQ(scaleCompletions, 0);
  EXPECT_EQ(moveCompletions, 1);
  EXPECT_EQ(t.position(), Vec3(1, 1, 0));
}

TEST_F(TweenTest, ACompletionKillingEverythingKeepsTheTweensItStartsAfterwards) {
  Transform& t = Make();
  Transform& other = Make("Other");
  int completions = 0;
  tweener.MoveX(other, 5, 1.0f).OnComplete([&] { ++completions; });
  tweener.MoveX(t, 1, 0.25f).OnComplete([&] {
    ++completions;
    tweener.KillAll(true);  // completes the other one, here and now
    tweener.MoveZ(t, 1, 0.25f);
  });
  Frames(1, 0.25);
  // One for the move that finished by itself and one for the move completed by KillAll. The
  // finishing tween is not completed a second time by the kill it makes.
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(other.position().x, 5.0f);
  EXPECT_EQ(tweener.activeCount(), 1);
  Frames(1, 0.25);
  EXPECT_EQ(t.position(), Vec3(1, 0, 1));
}

TEST_F(TweenTest, ACallbackCallingUpdateAgainIsIgnored) {
  Transform& t = Make();
  Log::SetEcho(false);
  Log::ClearHistory();
  // The inner call would add another quarter second to the second tween, taking y to 0.5. It is
  // refused with a logged error instead.
  tweener.MoveX(t, 1, 0.25f).OnComplete([&] { tweener.Update(0.25, 0.25); });
  tweener.MoveY(t, 1, 1.0f).SetEase(Ease::Linear);
  Frames(1, 0.25);
  Log::SetEcho(true);
  EXPECT_FLOAT_EQ(t.position().y, 0.25f);  // stepped once, not twice
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "inside a tween callback"));
}

TEST_F(TweenTest, ManyChainsStartedFromCompletionsAllFinish) {
  // More tweens than one storage block, each starting another from its completion.
  std::vector<Transform*> pieces;
  int finished = 0;
  for (int i = 0; i < 300; ++i) {
    Transform& piece = Make("Piece");
    pieces.push_back(&piece);
    // Capturing the reference "piece" binds to the transform itself, so it stays good after this
    // turn of the loop ends. The inner lambda likewise reaches the test's own counter, not a copy
    // in the outer lambda. The first piece moves from 0 to 0 and must complete all the same.
    tweener.MoveX(piece, static_cast<float>(i), 0.25f).OnComplete([this, &piece, &finished] {
      tweener.MoveY(piece, 1, 0.25f).OnComplete([&finished] { ++finished; });
    });
  }
  Frames(1, 0.25);
  // All the first moves are gone and each has been replaced by the one its completion started.
  EXPECT_EQ(tweener.activeCount(), 300);
  Frames(1, 0.25);
  EXPECT_EQ(finished, 300);
  EXPECT_EQ(tweener.activeCount(), 0);
  for (int i = 0; i < 300; ++i) {
    // Each piece has its own x, so a completion run for the wrong piece would show here.
    EXPECT_EQ(pieces[i]->position(), Vec3(static_cast<float>(i), 1, 0));
  }
}

// ---------------------------------------------------------------------------------------------
// Destroyed targets

TEST_F(TweenTest, ATweenOnAnObjectBeingDestroyedLeavesItAloneAndRunsNoCompletion) {
  GameObject* parent = scene.CreateObject("Parent");
  Transform& child = Make("Child", &parent->transform());
  int completions = 0;
  TweenHandle move = tweener.MoveX(parent->transform(), 4, 1.0f).OnComplete([&] {
    ++completions;
  });
  TweenHandle childMove = tweener.LocalMoveY(child, 4, 1.0f).OnComplete([&] { ++completions; });
  Frames(1, 0.25);
  scene.Destroy(parent);  // the child goes with it
  // Destroy leaves the objects readable until FreeDestroyed, so these reads and the comparisons
  // after the next frame must come before that call. Afterwards neither the parent nor the child
  // may be touched.
  const Vec3 parentHeld = parent->transform().localPosition();
  const Vec3 childHeld = child.localPosition();
  Frames(1, 0.25);
  EXPECT_EQ(parent->transform().localPosition(), parentHeld);
  EXPECT_EQ(child.localPosition(), childHeld);
  EXPECT_FALSE(move.isActive());
  EXPECT_FALSE(childMove.isActive());
  EXPECT_FALSE(tweener.MoveZ(child, 1, 1.0f).isActive());  // refused from the start
  scene.FreeDestroyed();
  Frames(8, 0.25);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweener.activeCount(), 0);
}

TEST_F(TweenTest, ATweenOnAFreedObjectIsDroppedWithoutTouchingIt) {
  // Under AddressSanitizer any write through the freed transform or fill fails this test.
  GameObject* doomed = scene.CreateObject("Doomed");
  Fill* fill = doomed->AddComponent<Fill>();
  Transform& survivor = Make("Survivor");
  int completions = 0;
  TweenHandle move = tweener.Move(doomed->transform(), {1, 2, 3}, 1.0f).OnComplete([&] {
    ++completions;
  });
  // Loops without end, so it can leave the count of active tweens just by being dropped with its
  // target.
  tweener.PunchScale(doomed->transform(), {1, 1, 1}, 1.0f).SetLoops(-1);
  // The lambdas hold a bare pointer that tells the tweener nothing about the object. SetTarget is
  // what lets it notice that the Fill is gone before calling them.
  tweener.To([fill] { return fill->amount; }, [fill](float v) { fill->amount = v; }, 1.0f, 1.0f)
      .SetTarget(fill)
      .OnComplete([&] { ++completions; });
  tweener.MoveX(survivor, 1, 1.0f).SetDelay(0.5f);
  scene.Destroy(doomed);
  scene.FreeDestroyed();  // freed before the tweener ever saw it go
  // Two seconds, enough for the surviving tween's delay of 0.5 s and its duration of 1 s. Dropping
  // the others must not disturb it.
  Frames(8, 0.25);
  EXPECT_FALSE(move.isActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(survivor.position().x, 1.0f);
  EXPECT_EQ(tweener.activeCount(), 0);
}

TEST(TweenMain, FallsBackToItsOwnTweenerWhenNoneIsSet) {
  // The main tweener is shared by the whole program, so the test first clears whatever may have
  // been set before.
  Tweener::SetMain(nullptr);
  Tweener& fallback = Tweener::Main();
  EXPECT_EQ(&Tweener::Main(), &fallback);
  Tweener mine;
  Tweener::SetMain(&mine);
  EXPECT_EQ(&Tweener::Main(), &mine);
  // Must come before the local tweener goes out of scope, or the main one would point to a
  // destroyed object. The same fallback as before has to return, not a new one.
  Tweener::SetMain(nullptr);
  EXPECT_EQ(&Tweener::Main(), &fallback);
}

}  // namespace
