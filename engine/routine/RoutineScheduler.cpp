/*
 * Drives coroutines through their waits and frees their frames when they end. Start runs a routine
 * up to its first wait; SuspendTask then records the wait in the RoutineTask and files the task in
 * a scheduler list or, when it awaits another routine, in that task's waiters. The two resuming
 * passes swap their list out before walking it, so a routine may wait again while the pass runs. A
 * routine that ends or is stopped goes through Finish, which drops its frame and resumes whoever
 * awaited it.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
// Sums of frame steps drift by a few ulps; a wait counts as due when within this much.
constexpr double TimeTolerance = 1e-7;

std::string Describe(const std::exception_ptr& failure) {
  try {
    // Rethrowing is the only way to look inside an exception_ptr; anything not derived from
    // std::exception gets the fixed text.
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown exception";
  }
}
}  // namespace

coro::coroutine_handle<> StagedRoutine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
  // A nested routine hands control straight back to the routine that awaited it.
  if (auto next = finished.promise().continuation) return next;
  // A root routine has no continuation, so control returns to Resume, which then sees root.done()
  // and finishes the task.
  return coro::noop_coroutine();
}

bool RoutineHandle::isRunning() const {
  auto task = task_.lock();
  return task && !task->finished;
}

// Returning false from here makes the co_await go on at once instead of suspending.
bool detail::SuspendTask(StagedRoutine::Handle waiting, WaitKind kind, double seconds,
                         std::function<bool()> condition, std::shared_ptr<RoutineTask> awaited) {
  RoutineTask* task = waiting.promise().task;
  if (!task || !task->scheduler) {
    Log::Error("A staged routine waited before it was started; it goes on without waiting");
    return false;
  }
  if (kind == WaitKind::Routine) {
    if (!awaited || awaited->finished) return false;  // already over: nothing to wait for
    if (awaited.get() == task) {
      Log::Error("A staged routine awaited itself; it goes on without waiting");
      return false;
    }
  }
  const Clock& clock = Clock::Main();
  // This may be a nested child's frame rather than the root: ChildAwaiter gives the child the same
  // task, and resuming must go on in the innermost frame.
  task->resumePoint = waiting;
  task->wait = kind;
  task->waitFrame = clock.frameCount();
  task->until = (kind == WaitKind::RealSeconds ? clock.realTime() : clock.time()) + seconds;
  task->condition = std::move(condition);
  if (kind == WaitKind::Routine) {
    // No pass polls this kind of wait; Finish on the awaited task resumes it.
    awaited->waiters.push_back(task->shared_from_this());
  } else {
    task->scheduler->Suspend(task->shared_from_this());
  }
  return true;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(const Component& owner, StagedRoutine routine) {
  if (!routine.valid() || routine.done()) return {};
  auto task = std::make_shared<RoutineTask>();
  task->scheduler = this;
  task->owner = &owner;
  task->root = std::move(routine);
  task->root.handle().promise().task = task.get();
  task->resumePoint = task->root.handle();
  // Filed before the first Resume, so a routine that stops its owner's routines during its first
  // step is found as well.
  byOwner_[&owner].push_back(task);
  ++running_;
  RoutineHandle handle(task);
  Resume(task);
  return handle;
}

void RoutineScheduler::Suspend(std::shared_ptr<RoutineTask> task) {
  if (task->wait == WaitKind::PhysicsStep) {
    physicsWaiters_.push_back(std::move(task));
  } else {
    timedWaiters_.push_back(std::move(task));
  }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineTask>& task) {
  if (task->stopped || task->finished) return;
  task->wait = WaitKind::None;
  task->condition = nullptr;
  // Tells Stop that the frame is on the stack, where destroying it would be undefined behaviour;
  // Stop then only marks the task and the check below finishes it.
  task->running = true;
  task->resumePoint.resume();
  task->running = false;
  if (task->root.done() || task->stopped) Finish(task);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineTask>& task) {
  if (task->finished) return;
  // Set before anything else, so a nested call to Finish returns early and a late co_await on this
  // task does not wait.
  task->finished = true;
  task->condition = nullptr;
  if (task->root.valid() && task->root.done()) {
    // The failure lives in the coroutine's promise, so it has to be read before Reset destroys the
    // frame.
    if (auto failure = task->root.handle().promise().failure) {
      Log::Error("A staged routine failed and was ended: " + Describe(failure));
    }
  }
  task->root.Reset();
  --running_;
  auto owned = byOwner_.find(task->owner);
  if (owned != byOwner_.end()) {
    auto& list = owned->second;
    list.erase(std::remove(list.begin(), list.end(), task), list.end());
    if (list.empty()) byOwner_.erase(owned);
  }
  std::vector<std::shared_ptr<RoutineTask>> waiters;
  waiters.swap(task->waiters);
  // Waiters go on whether the routine ended, failed or was stopped; a failure is logged above and
  // not passed to them.
  for (const auto& waiter : waiters) Resume(waiter);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto task = handle.task().lock();
  if (!task || task->finished || task->scheduler != this) return;
  task->stopped = true;
  if (!task->running) Finish(task);  // a running routine is finished once it suspends
}

void RoutineScheduler::StopOwnedBy(const Component& owner) {
  auto owned = byOwner_.find(&owner);
  if (owned == byOwner_.end()) return;
  // A copy, because Finish erases from the owner's list and drops the map entry once it is empty.
  const std::vector<std::shared_ptr<RoutineTask>> tasks = owned->second;
  for (const auto& task : tasks) Stop(RoutineHandle(task));
}

void RoutineScheduler::StopAll() {
  std::vector<std::shared_ptr<RoutineTask>> tasks;
  for (const auto& [owner, list] : byOwner_) tasks.insert(tasks.end(), list.begin(), list.end());
  for (const auto& task : tasks) Stop(RoutineHandle(task));
  physicsWaiters_.clear();
  timedWaiters_.clear();
}

void RoutineScheduler::ResumePhysicsWaiters() {
  if (physicsWaiters_.empty()) return;
  std::vector<std::shared_ptr<RoutineTask>> due;
  due.swap(physicsWaiters_);  // routines that wait again now wait for the next step
  // Tasks stopped since they were filed are still in the list; Resume skips them.
  for (const auto& task : due) Resume(task);
}

void RoutineScheduler::ResumeTimedWaiters(const Clock& clock) {
  if (timedWaiters_.empty()) return;
  std::vector<std::shared_ptr<RoutineTask>> candidates;
  candidates.swap(timedWaiters_);
  std::vector<std::shared_ptr<RoutineTask>> kept;
  kept.reserve(candidates.size());
  for (const auto& task : candidates) {
    if (task->stopped || task->finished) continue;
    bool due = false;
    // A wait begun in frame 10 is first looked at in frame 11, even for zero seconds or a
    // condition that already holds.
    if (clock.frameCount() > task->waitFrame) {
      switch (task->wait) {
        case WaitKind::GameSeconds: due = clock.time() + TimeTolerance >= task->until; break;
        case WaitKind::RealSeconds: due = clock.realTime() + TimeTolerance >= task->until; break;
        case WaitKind::NextFrame: due = true; break;
        case WaitKind::Condition: due = !task->condition || task->condition(); break;
        default: due = true; break;
      }
    }
    if (due) {
      Resume(task);
    } else {
      kept.push_back(task);
    }
  }
  // Routines that began waiting during this pass come after the ones that were waiting before.
  kept.insert(kept.end(), timedWaiters_.begin(), timedWaiters_.end());
  // With A, B and C waiting, if A resumes and waits again, the new order is B, C, A.
  timedWaiters_.swap(kept);
}

}  // namespace engine
