/*
 * Checks when routines attached to components resume, pause and end as a headless app is advanced
 * frame by frame. A test calls a component's member to create a routine, hands it to StartRoutine,
 * moves the app's clock on, and compares the strings the routine pushed around its waits. Since a
 * Sequencer's steps are shared by its routines, the order of the entries shows the order of
 * resumption across them. Some entries carry a frame number, which lets a test tell the same frame
 * from the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/Waits.h"
#include "tests/engine/TestApp.h"

using namespace engine;
using testing_support::MakeApp;

namespace {

// Routines are member functions taking values: the house rule that keeps frames safe.
class Sequencer : public Component {
 public:
  std::vector<std::string> steps;

  // The label is held by value in the routine's frame, because it is read again after the wait: a
  // caller may pass a temporary such as std::to_string(i), which is gone by then.
  StagedRoutine Steps(std::string label, double seconds) {
    steps.push_back(label + ":begin");
    co_await WaitForSeconds{seconds};
    steps.push_back(label + ":end");
  }
  StagedRoutine RealWait(double seconds) {
    co_await WaitForRealSeconds{seconds};
    steps.push_back("real");
  }
  StagedRoutine GameWait(double seconds) {
    co_await WaitForSeconds{seconds};
    steps.push_back("game");
  }
  StagedRoutine PhysicsSteps(int count) {
    for (int i = 0; i < count; ++i) {
      co_await WaitForPhysicsStep{};
      steps.push_back("step");
    }
  }
  StagedRoutine Parent() {
    steps.push_back("parent:begin");
    // The child is awaited directly rather than through StartRoutine, so it runs as part of this
    // routine and its first entry appears before the parent suspends.
    co_await Steps("child", 0.1);
    steps.push_back("parent:after-child@" + std::to_string(Clock::Main().frameCount()));
    co_await Immediate();
    steps.push_back("parent:end");
  }
  StagedRoutine Immediate() {
    steps.push_back("immediate");
    co_return;
  }
  StagedRoutine Forever() {
    // The loop has no exit, so this routine ends only when it is stopped or its owner is
    // destroyed.
    for (;;) {
      co_await WaitForNextFrame{};
      steps.push_back("tick");
    }
  }
  StagedRoutine AwaitHandle(RoutineHandle other) {
    co_await other;
    steps.push_back("other-ended@" + std::to_string(Clock::Main().frameCount()));
  }
  StagedRoutine Throws() {
    co_await WaitForNextFrame{};
    // Thrown after a wait, so the exception surfaces while a frame is being advanced, not inside
    // StartRoutine.
    throw std::runtime_error("boom");
  }
};

Sequencer* AddSequencer(HeadlessApp& app, const char* name = "Seq") {
  return app.scene().CreateObject(name)->AddComponent<Sequencer>();
}

}  // namespace

TEST(Routine, StartRunsSynchronouslyToTheFirstWait) {
  auto app = MakeApp("routine-start");
  Sequencer* seq = AddSequencer(*app);
  RoutineHandle handle = seq->StartRoutine(seq->Steps("a", 0.05));
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"a:begin"}));
  EXPECT_TRUE(handle.isRunning());
  app->AdvanceSeconds(0.05);
  EXPECT_EQ(seq->steps.back(), "a:end");
  EXPECT_FALSE(handle.isRunning());

  // A routine that never waits finishes inside StartRoutine.
  RoutineHandle quick = seq->StartRoutine(seq->Immediate());
  EXPECT_FALSE(quick.isRunning());
  EXPECT_EQ(seq->steps.back(), "immediate");
}

TEST(Routine, RealTimeRunsWhilePausedAndGameTimeDoesNot) {
  auto app = MakeApp("routine-pause");
  Sequencer* seq = AddSequencer(*app);
  // At scale 0 no game time passes, so neither the game wait nor a physics step can come due,
  // while 2 real seconds cover the 0.5 s real wait.
  app->clock().SetTimeScale(0);
  seq->StartRoutine(seq->RealWait(0.5));
  seq->StartRoutine(seq->GameWait(0.5));
  seq->StartRoutine(seq->PhysicsSteps(1));
  app->AdvanceSeconds(2.0);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"real"}));

  app->clock().SetTimeScale(1);
  app->AdvanceSeconds(0.5);
  // The step comes first because it needs a single fixed step of game time, while the game wait
  // needs the whole 0.5 s.
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"real", "step", "game"}));
}

TEST(Routine, GameTimeWaitsFollowTheTimeScale) {
  auto app = MakeApp("routine-scale");
  Sequencer* seq = AddSequencer(*app);
  app->clock().SetTimeScale(2);
  seq->StartRoutine(seq->GameWait(1.0));
  app->AdvanceSeconds(0.45);  // 0.9 s of game time
  EXPECT_TRUE(seq->steps.empty());
  app->AdvanceSeconds(0.05);
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"game"}));
}

TEST(Routine, PhysicsStepWaitsFollowTheFixedClock) {
  auto app = MakeApp("routine-physics");
  Sequencer* seq = AddSequencer(*app);
  seq->StartRoutine(seq->PhysicsSteps(50));
  app->AdvanceSeconds(0.5);  // 0.5 s of game time owes exactly 25 steps of 0.02 s
  EXPECT_EQ(seq->steps.size(), 25u);
  app->AdvanceSeconds(0.5);
  EXPECT_EQ(seq->steps.size(), 50u);
}

TEST(Routine, ZeroWaitStillTakesAFrame) {
  auto app = MakeApp("routine-zero");
  Sequencer* seq = AddSequencer(*app);
  seq->StartRoutine(seq->GameWait(0));
  EXPECT_TRUE(seq->steps.empty());
  app->AdvanceFrame();
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"game"}));
}

TEST(Routine, NestedRoutineResumesParentInTheFrameItEnds) {
  auto app = MakeApp("routine-nested");
  Sequencer* seq = AddSequencer(*app);
  seq->StartRoutine(seq->Parent());
  EXPECT_EQ(seq->steps, (std::vector<std::string>{"parent:begin", "child:begin"}));
  // Two entries exist already, so the third, child:end, stops the advance in the frame that pushes
  // it. Finding six entries without another frame shows that the parent resumed and ran to its end
  // in that same frame.
  ASSERT_TRUE(app->AdvanceUntil([&] { return seq->steps.size() >= 3; }, 1.0));
  const std::uint64_t childEndFrame = app->clock().frameCount();
  ASSERT_EQ(seq->steps.size(), 6u);
  EXPECT_EQ(seq->steps[2], "child:end");
  EXPECT_EQ(seq->steps[3], "parent:after-child@" + std::to_string(childEndFrame));
  EXPECT_EQ(seq->steps[4], "immediate");
  EXPECT_EQ(seq->steps[5], "parent:end");
}

TEST(Routine, AwaitingAStartedRoutineResumesWhenItEnds) {
  auto app = MakeApp("routine-await-handle");
  Sequencer* seq = AddSequencer(*app);
  RoutineHandle slow = seq->StartRoutine(seq->GameWait(0.2));
  seq->StartRoutine(seq->AwaitHandle(slow));
  app->AdvanceUntil([&] { return !slow.isRunning(); }, 1.0);
  const std::uint64_t endFrame = app->clock().frameCount();
  ASSERT_EQ(seq->steps.size(), 2u);
  EXPECT_EQ(seq->steps[0], "game");
  EXPECT_EQ(seq->steps[1], "other-ended@" + std::to_string(endFrame));
  // Awaiting a routine that already ended goes straight on.
  seq->StartRoutine(seq->AwaitHandle(slow));
  EXPECT_EQ(seq->steps.size(), 3u);
}

TEST(Routine, StopByHandleAndStopAll) {
  auto app = MakeApp("routine-stop");
  Sequencer* seq = AddSequencer(*app);
  RoutineHandle ticking = seq->StartRoutine(seq->Forever());
  app->AdvanceFrames(3);
  EXPECT_EQ(seq->steps.size(), 3u);
  seq->StopRoutine(ticking);
  EXPECT_FALSE(ticking.isRunning());
  app->AdvanceFrames(3);
  EXPECT_EQ(seq->steps.size(), 3u);

  RoutineHandle a = seq->StartRoutine(seq->Forever());
  RoutineHandle b = seq->StartRoutine(seq->GameWait(10));
  seq->StopAllRoutines();
  EXPECT_FALSE(a.isRunning());
  EXPECT_FALSE(b.isRunning());
  EXPECT_EQ(app->scene().routines().runningCount(), 0u);
}

TEST(Routine, DestroyedOwnerStopsItsRoutinesAndHandlesReadNone) {
  auto app = MakeApp("routine-destroy");
  Sequencer* seq = AddSequencer(*app, "Owner");
  Sequencer* bystander = AddSequencer(*app, "Bystander");
  Ref<Sequencer> seqRef(seq);
  RoutineHandle ticking = seq->StartRoutine(seq->Forever());
  RoutineHandle nested = seq->StartRoutine(seq->Parent());
  // The watcher belongs to another object, so destroying the owner ends it through the awaited
  // handle and not through its own component.
  RoutineHandle watcher = bystander->StartRoutine(bystander->AwaitHandle(ticking));
  app->AdvanceFrames(2);

  Destroy(&seq->gameObject());
  EXPECT_FALSE(ticking.isRunning());
  EXPECT_FALSE(nested.isRunning());
  // A routine waiting on one that was stopped goes on: the other routine has ended.
  EXPECT_FALSE(watcher.isRunning());
  EXPECT_EQ(bystander->steps.size(), 1u);

  app->AdvanceFrames(10);  // nothing resumes on the freed owner (ASan would see it)
  EXPECT_FALSE(seqRef);
  EXPECT_EQ(app->scene().routines().runningCount(), 0u);
  // Starting a routine on an object being destroyed does nothing.
  Sequencer* doomed = AddSequencer(*app, "Doomed");
  Destroy(&doomed->gameObject());
  // The pointer may still be used here, since the object's memory lasts until the end of the
  // frame.
  EXPECT_FALSE(doomed->StartRoutine(doomed->Forever()).isRunning());
  app->AdvanceFrame();
}

namespace {
// Writes to a journal outside itself, so the test can read it after the object is freed.
class SelfDestroyer : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  StagedRoutine DestroyOwnObject() {
    co_await WaitForNextFrame{};
    Destroy(&gameObject());
    journal->push_back("went-on-after-destroy");  // the frame lives until it suspends
    co_await WaitForNextFrame{};
    journal->push_back("never");
  }
};
}  // namespace

TEST(Routine, RoutineThatDestroysItsOwnObjectEndsAtItsNextWait) {
  // Declared before the app so that it is destroyed after it, and the component's pointer to it
  // stays valid throughout.
  std::vector<std::string> journal;
  auto app = MakeApp("routine-self-destroy");
  auto* destroyer = app->scene().CreateObject("SelfDestroyer")->AddComponent<SelfDestroyer>();
  destroyer->journal = &journal;
  RoutineHandle handle = destroyer->StartRoutine(destroyer->DestroyOwnObject());
  // One frame reaches the destroy; the others give the second wait time to come due, so a routine
  // wrongly kept alive would push its last entry.
  app->AdvanceFrames(4);
  EXPECT_FALSE(handle.isRunning());
  EXPECT_EQ(journal, (std::vector<std::string>{"went-on-after-destroy"}));
}

TEST(Routine, FailingRoutineIsLoggedAndEnded) {
  auto app = MakeApp("routine-throw");
  Log::SetEcho(false);
  // Clearing the history means the match on boom below can come only from this routine; turning
  // the echo off still leaves errors recorded.
  Log::ClearHistory();
  Sequencer* seq = AddSequencer(*app);
  RoutineHandle handle = seq->StartRoutine(seq->Throws());
  app->AdvanceFrames(2);
  Log::SetEcho(true);
  EXPECT_FALSE(handle.isRunning());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "boom"));
}

TEST(Routine, ManySuspendedRoutinesResumeInStartOrder) {
  auto app = MakeApp("routine-order");
  Sequencer* seq = AddSequencer(*app);
  for (int i = 0; i < 5; ++i) seq->StartRoutine(seq->Steps(std::to_string(i), 0.1));
  app->AdvanceSeconds(0.1);
  ASSERT_EQ(seq->steps.size(), 10u);
  // The five begin entries fill indexes 0 to 4 during the starts, so the ends follow from 5: for i
  // = 2, entry 7 must be 2:end.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(seq->steps[5 + i], std::to_string(i) + ":end");
}
