#pragma once
// A handle to a started routine: reads whether it still runs, can be awaited by another
// routine, and stops it through its owner (Component::StopRoutine) or the scheduler.
#include <memory>

namespace engine {

struct RoutineTask;

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : task_(std::move(task)) {}

  bool isRunning() const;
  explicit operator bool() const { return isRunning(); }
  const std::weak_ptr<RoutineTask>& task() const { return task_; }

 private:
  std::weak_ptr<RoutineTask> task_;
};

}  // namespace engine
