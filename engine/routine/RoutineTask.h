#pragma once
// The scheduler's record of one started routine: its frame, its owner and what it waits for.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/StagedRoutine.h"

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind { None, PhysicsStep, GameSeconds, RealSeconds, NextFrame, Condition, Routine };

struct RoutineTask : std::enable_shared_from_this<RoutineTask> {
  RoutineScheduler* scheduler = nullptr;
  const Component* owner = nullptr;
  StagedRoutine root;
  coro::coroutine_handle<> resumePoint;  // the innermost frame that is waiting
  WaitKind wait = WaitKind::None;
  double until = 0;                      // clock value at which a timed wait is due
  std::uint64_t waitFrame = 0;           // frame in which the wait began
  std::function<bool()> condition;
  std::vector<std::shared_ptr<RoutineTask>> waiters;  // routines awaiting this one's end
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

}  // namespace engine
