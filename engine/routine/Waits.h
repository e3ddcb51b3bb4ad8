#pragma once
// What a staged routine can wait for. Each is awaited as a statement of its own:
//   co_await WaitForPhysicsStep{};         resumes after the next fixed physics step
//   co_await WaitForSeconds{0.3};          game time: scaled, stands still at time scale 0
//   co_await WaitForRealSeconds{0.1};      real time: runs on while the game is paused
//   co_await handle;                       another started routine (RoutineHandle) ending
//   co_await request;                      an async load: anything with isDone(), by shared_ptr
//   co_await WaitForNextFrame{};  co_await WaitUntil{[&]{ return ready; }};
// A timed wait is checked once per frame after Update and always lasts at least one frame.
#include <concepts>
#include <functional>
#include <memory>

#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineTask.h"
#include "engine/routine/StagedRoutine.h"

namespace engine {

namespace detail {
// Registers the awaiting routine with its scheduler; false when the routine was never started.
bool SuspendTask(StagedRoutine::Handle waiting, WaitKind kind, double seconds,
                 std::function<bool()> condition, std::shared_ptr<RoutineTask> awaited);

struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;
  std::shared_ptr<RoutineTask> awaited;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(StagedRoutine::Handle waiting) {
    return SuspendTask(waiting, kind, seconds, std::move(condition), std::move(awaited));
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitForPhysicsStep {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::PhysicsStep, 0, {}, {}}; }
};
struct WaitForSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::GameSeconds, seconds, {}, {}}; }
};
struct WaitForRealSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::RealSeconds, seconds, {}, {}}; }
};
struct WaitForNextFrame {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::NextFrame, 0, {}, {}}; }
};
struct WaitUntil {
  std::function<bool()> condition;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::Condition, 0, condition, {}}; }
};

inline detail::WaitAwaiter operator co_await(const RoutineHandle& handle) {
  return {WaitKind::Routine, 0, {}, handle.task().lock()};
}

template <class Request>
concept Pollable = requires(const Request& request) {
  { request.isDone() } -> std::convertible_to<bool>;
};

template <Pollable Request>
detail::WaitAwaiter operator co_await(const std::shared_ptr<Request>& request) {
  return {WaitKind::Condition, 0, [request] { return !request || request->isDone(); }, {}};
}

}  // namespace engine
