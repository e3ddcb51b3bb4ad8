#pragma once
// Runs the staged routines of one scene: starts them, resumes each at its wait's due point,
// and stops them by handle or with their owner. Stopping frees the routine's frame at once,
// unless the routine is on the stack at that moment; then it is freed as soon as it suspends.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineTask.h"
#include "engine/routine/Waits.h"

namespace engine {

class Clock;
class Component;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(const Component& owner, StagedRoutine routine);
  void Stop(const RoutineHandle& handle);
  void StopOwnedBy(const Component& owner);
  void StopAll();

  // After each fixed physics step.
  void ResumePhysicsWaiters();
  // Once per frame, after Update: timed, next-frame and condition waits that are due.
  void ResumeTimedWaiters(const Clock& clock);

  std::size_t runningCount() const { return running_; }

 private:
  friend bool detail::SuspendTask(StagedRoutine::Handle, WaitKind, double, std::function<bool()>,
                                  std::shared_ptr<RoutineTask>);
  void Suspend(std::shared_ptr<RoutineTask> task);
  void Resume(const std::shared_ptr<RoutineTask>& task);
  void Finish(const std::shared_ptr<RoutineTask>& task);
  std::shared_ptr<RoutineTask> Shared(RoutineTask* task) const;

  std::unordered_map<const Component*, std::vector<std::shared_ptr<RoutineTask>>> byOwner_;
  std::vector<std::shared_ptr<RoutineTask>> physicsWaiters_;
  std::vector<std::shared_ptr<RoutineTask>> timedWaiters_;
  std::size_t running_ = 0;
};

}  // namespace engine
