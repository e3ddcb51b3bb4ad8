/*
 * Runs shrink and growth animations on objects in a headless scene and checks scales and
 * completion counts at exact frames. A test builds its objects, starts an animation with an action
 * that bumps a shared counter, then advances the app, since tweens move only as frames pass. Both
 * animations have two stages: shrinking adds 0.15 to each axis before collapsing to zero, while
 * growth starts at zero and passes its target by 0.15 before settling. The remaining tests cover
 * the parent mode, which animates children instead of the object given, and animations that are
 * skipped, stopped or cut off by destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweener.h"
#include "game/effects/AnimationObjectManager.h"
#include "tests/engine/TestApp.h"

namespace glm {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of the
// vector type. Without it a failed comparison would print raw bytes instead of the three
// components.
inline void PrintTo(const vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

using Anim::AnimationObjectManager;
using engine::Transform;
using engine::Vec3;

namespace {

// The headless app runs at 60 frames per second: 0.25 s is 15 frames. Durations are ones a
// float holds exactly, so each stage ends on a whole frame.
class AnimTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    app = testing_support::MakeApp(std::string("anim-") +
                                   testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  Transform& Make(const char* name, Vec3 scale, Transform* parent = nullptr) {
    Transform& t = app->scene().CreateObject(name, parent)->transform();
    t.SetLocalScale(scale);
    return t;
  }
  void Frames(int count) { app->AdvanceFrames(count); }
  // Each action made here captures the fixture, so several animations in one test add to the same
  // counter and a repeated or missing call shows up in the total.
  AnimationObjectManager::Action Count() {
    return [this] { ++completions; };
  }

  std::unique_ptr<engine::HeadlessApp> app;
  int completions = 0;
};

// Allows for float rounding in eased values. Tests compare with EXPECT_EQ instead where a scale
// was just set or must not have been touched.
void ExpectScale(const Transform& t, Vec3 expected) {
  const Vec3 s = t.localScale();
  EXPECT_NEAR(s.x, expected.x, 1e-5f) << testing::PrintToString(s);
  EXPECT_NEAR(s.y, expected.y, 1e-5f) << testing::PrintToString(s);
  EXPECT_NEAR(s.z, expected.z, 1e-5f) << testing::PrintToString(s);
}

}  // namespace

TEST_F(AnimTest, ShrinkPopsByAHalfDurationThenCollapsesOverTheFullOne) {
  Transform& t = Make("Box", Vec3(2));
  AnimationObjectManager::Shrinked(t, 1.0f, false, Count());
  Frames(15);
  // The pop lasts 0.5 s, so 15 frames are half of it. OutQuad gives 1 - (1 - 0.5)^2 = 0.75, and
  // the scale is 2 + 0.15 x 0.75 = 2.1125.
  ExpectScale(t, Vec3(2.0f + 0.15f * 0.75f));  // half way with the default OutQuad ease
  Frames(15);
  ExpectScale(t, Vec3(2.15f));
  // The pop takes 30 frames and the collapse 60. This stops at frame 89 of 90, so the next single
  // frame must both reach zero and run the action.
  Frames(59);
  EXPECT_EQ(completions, 0) << "1.5 x duration has not yet passed";
  EXPECT_GT(t.localScale().x, 0.0f);
  Frames(1);
  ExpectScale(t, Vec3(0));
  EXPECT_EQ(completions, 1);
  Frames(30);
  EXPECT_EQ(completions, 1);
}

TEST_F(AnimTest, GrowthShowsAHiddenObjectAtZeroThenOvershootsAndSettles) {
  Transform& t = Make("Box", Vec3(0.5f));
  t.gameObject().SetActive(false);
  // Each growth stage lasts the full duration: 15 frames up to 1.15 and 15 back to 1, 30 in all.
  AnimationObjectManager::Growth(t, Vec3(1), 0.25f, false, Count());
  EXPECT_TRUE(t.gameObject().activeSelf());
  EXPECT_EQ(t.localScale(), Vec3(0));
  Frames(15);
  ExpectScale(t, Vec3(1.15f));
  Frames(14);
  EXPECT_EQ(completions, 0) << "2 x duration has not yet passed";
  Frames(1);
  ExpectScale(t, Vec3(1));
  EXPECT_EQ(completions, 1);
}

TEST_F(AnimTest, NothingHappensForAShrinkAtZeroOrAGrowthFromZeroToZero) {
  Transform& shrunk = Make("Shrunk", Vec3(0));
  AnimationObjectManager::Shrinked(shrunk, 0.1f, false, Count());
  Transform& hidden = Make("Hidden", Vec3(0));
  hidden.gameObject().SetActive(false);
  AnimationObjectManager::Growth(hidden, Vec3(0), 0.1f, false, Count());
  EXPECT_TRUE(hidden.gameObject().activeSelf()) << "the object is shown all the same";
  EXPECT_FALSE(engine::Tweener::Main().IsTweening(&shrunk));
  EXPECT_FALSE(engine::Tweener::Main().IsTweening(&hidden));
  Frames(60);
  EXPECT_EQ(completions, 0);
}

// Contrast with the parent mode, where a child already at the target is left alone: here the scale
// is reset to zero and grown again.
TEST_F(AnimTest, GrowthOfTheObjectItselfRunsEvenWhenItHasTheTargetSize) {
  Transform& t = Make("Box", Vec3(1));
  AnimationObjectManager::Growth(t, Vec3(1), 0.25f, false, Count());
  EXPECT_EQ(t.localScale(), Vec3(0));
  Frames(30);
  ExpectScale(t, Vec3(1));
  EXPECT_EQ(completions, 1);
}

TEST_F(AnimTest, OnParentAnimatesActiveDirectChildrenAndNotTheParent) {
  Transform& parent = Make("Parent", Vec3(1));
  Transform& zero = Make("Zero", Vec3(0), &parent);
  Transform& first = Make("First", Vec3(1), &parent);
  Transform& hidden = Make("Hidden", Vec3(1), &parent);
  hidden.gameObject().SetActive(false);
  Transform& second = Make("Second", Vec3(3), &parent);
  Transform& grandchild = Make("Grandchild", Vec3(1), &first);
  // With 0.5 s the pop ends at frame 15 and the collapse at frame 45. The pop is added, not
  // multiplied, so a child at 3 peaks at 3.15 rather than 3.45.
  AnimationObjectManager::Shrinked(parent, 0.5f, true, Count());
  Frames(15);
  ExpectScale(first, Vec3(1.15f));
  ExpectScale(second, Vec3(3.15f));
  Frames(30);
  ExpectScale(first, Vec3(0));
  ExpectScale(second, Vec3(0));
  EXPECT_EQ(completions, 1) << "the action runs once";
  EXPECT_EQ(parent.localScale(), Vec3(1));
  EXPECT_EQ(zero.localScale(), Vec3(0));
  EXPECT_EQ(hidden.localScale(), Vec3(1));
  EXPECT_FALSE(hidden.gameObject().activeSelf());
  EXPECT_EQ(grandchild.localScale(), Vec3(1));
}

TEST_F(AnimTest, TheActionRidesOnTheFirstAnimatedChildOnly) {
  struct Case {
    bool killFirst;  // else the second animated child is stopped
    int completions;
  };
  for (const Case c : {Case{true, 0}, Case{false, 1}}) {
    SCOPED_TRACE(c.killFirst ? "first stopped" : "second stopped");
    completions = 0;
    Transform& parent = Make("Parent", Vec3(1));
    Make("AtZero", Vec3(0), &parent);  // skipped, so it cannot carry the action
    Transform& first = Make("First", Vec3(1), &parent);
    Transform& second = Make("Second", Vec3(1), &parent);
    AnimationObjectManager::Shrinked(parent, 0.5f, true, Count());
    Frames(3);
    // Three frames in, both children are still in their pop. Killing the one that carries the
    // action loses it, and the other child does not take it over.
    engine::Tweener::Main().Kill(c.killFirst ? &first : &second);
    Frames(60);
    EXPECT_EQ(completions, c.completions);
  }
}

TEST_F(AnimTest, GrowthOnParentSkipsChildrenAlreadyAtTheTargetSize) {
  Transform& parent = Make("Parent", Vec3(2));
  parent.gameObject().SetActive(false);
  Transform& a = Make("A", Vec3(1), &parent);
  Transform& b = Make("B", Vec3(1), &parent);
  Transform& c = Make("C", Vec3(0.5f), &parent);
  AnimationObjectManager::Growth(parent, Vec3(1), 0.25f, true, Count());
  EXPECT_TRUE(parent.gameObject().activeSelf());
  EXPECT_EQ(parent.localScale(), Vec3(2));
  EXPECT_EQ(c.localScale(), Vec3(0));
  EXPECT_FALSE(engine::Tweener::Main().IsTweening(&a));
  EXPECT_FALSE(engine::Tweener::Main().IsTweening(&b));
  Frames(15);
  ExpectScale(c, Vec3(1.15f));
  EXPECT_EQ(a.localScale(), Vec3(1));
  Frames(15);
  ExpectScale(c, Vec3(1));
  EXPECT_EQ(completions, 1) << "the third child carries the action";
}

TEST_F(AnimTest, WithNoChildAnimatedTheActionNeverRuns) {
  Transform& shrinkParent = Make("ShrinkParent", Vec3(1));
  Make("A", Vec3(0), &shrinkParent);
  Make("B", Vec3(0), &shrinkParent);
  AnimationObjectManager::Shrinked(shrinkParent, 0.1f, true, Count());
  Transform& growParent = Make("GrowParent", Vec3(1));
  Make("C", Vec3(1), &growParent);
  AnimationObjectManager::Growth(growParent, Vec3(1), 0.1f, true, Count());
  Transform& empty = Make("Empty", Vec3(1));
  AnimationObjectManager::Shrinked(empty, 0.1f, true, Count());
  // Checked before any frame runs, so it shows that no tween was started, not that a short one has
  // already ended.
  EXPECT_EQ(engine::Tweener::Main().activeCount(), 0);
  Frames(60);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(empty.localScale(), Vec3(1));
}

TEST_F(AnimTest, StartingAnAnimationStopsEveryRunningTweenOfTheObject) {
  bool oldDone = false;
  Transform& shrinking = Make("Shrinking", Vec3(1));
  // These tweens last 600 frames, far longer than the animations that replace them, so they would
  // still be pulling on scale and position if they survived.
  engine::Tweener::Main().Scale(shrinking, Vec3(5), 10.0f).OnComplete([&] { oldDone = true; });
  engine::Tweener::Main().LocalMove(shrinking, Vec3(9, 0, 0), 10.0f);
  Transform& growing = Make("Growing", Vec3(1));
  engine::Tweener::Main().LocalMove(growing, Vec3(0, 9, 0), 10.0f);
  Frames(6);
  const Vec3 shrinkingAt = shrinking.localPosition();
  const Vec3 growingAt = growing.localPosition();
  AnimationObjectManager::Shrinked(shrinking, 0.25f, false, Count());
  AnimationObjectManager::Growth(growing, Vec3(2), 0.25f, false, Count());
  // The shrink needs 0.375 s (22.5 frames) and the growth 0.5 s (30 frames), so both are over by
  // now.
  Frames(40);
  ExpectScale(shrinking, Vec3(0));
  ExpectScale(growing, Vec3(2));
  EXPECT_EQ(shrinking.localPosition(), shrinkingAt);
  EXPECT_EQ(growing.localPosition(), growingAt);
  EXPECT_EQ(completions, 2);
  // Runs past the 600 frames of the old tweens, so a survivor would have called its completion and
  // left the scale at 5.
  Frames(700);
  EXPECT_FALSE(oldDone);
  ExpectScale(shrinking, Vec3(0));
}

TEST_F(AnimTest, TheSecondStagesScaleStraightToTheirEnd) {
  Transform& down = Make("Down", Vec3(3));
  Transform& up = Make("Up", Vec3(0));
  // The scale passed here, 7, leaves no trace in the result: the object goes from its current 3
  // straight to zero, with no pop first.
  AnimationObjectManager::_Shrinked(down, Vec3(7), 0.5f, true, Count());
  AnimationObjectManager::_Growth(up, Vec3(2, 3, 4), 0.5f, Count());
  Frames(15);
  ExpectScale(down, Vec3(3.0f * 0.25f));  // OutQuad at half time: three quarters of the way
  ExpectScale(up, Vec3(2, 3, 4) * 0.75f);
  Frames(15);
  ExpectScale(down, Vec3(0));
  ExpectScale(up, Vec3(2, 3, 4));
  EXPECT_EQ(completions, 2);
}

TEST_F(AnimTest, AnObjectDestroyedMidAnimationDropsItsAction) {
  Transform& t = Make("Box", Vec3(1));
  // The whole animation would take 0.1 s + 0.2 s, or 18 frames. The object goes at frame 3, during
  // the pop, and the 60 frames after it leave ample time for a stray completion to show.
  AnimationObjectManager::Shrinked(t, 0.2f, false, Count());
  Frames(3);
  app->scene().Destroy(&t.gameObject());
  Frames(60);
  EXPECT_EQ(completions, 0);
}
