#pragma once
// A routine that runs across frames: a C++20 coroutine returning StagedRoutine.
//
//   StagedRoutine Board::SlideIn(float seconds) {
//     co_await WaitForPhysicsStep{};
//     co_await WaitForSeconds{seconds};
//     co_await Settle();          // a child routine: runs now, resumes us the moment it ends
//   }
//   component.StartRoutine(SlideIn(0.6f));   // runs at once up to its first wait
//
// A routine does nothing until it is started (StartRoutine) or awaited by a running routine.
// House rules, because they avoid real compiler and lifetime traps:
//  - never make a capturing lambda a coroutine: the lambda object dies at the first wait and its
//    captures dangle. Write a member or free function and pass values as parameters.
//  - keep each co_await a statement of its own (`co_await X;`, `auto r = co_await X;`), never
//    inside a larger expression: g++ 12 has miscompiled those.
//  - take parameters by value; a reference parameter may outlive its referent across a wait.
#include <exception>
#include <utility>

#include "engine/routine/Coroutine.h"

namespace engine {

struct RoutineTask;

class StagedRoutine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineTask* task = nullptr;             // the started routine this frame runs under
    coro::coroutine_handle<> continuation;   // the routine awaiting this one, if nested
    std::exception_ptr failure;

    StagedRoutine get_return_object() noexcept { return StagedRoutine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(Handle finished) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }
  };

  StagedRoutine() = default;
  explicit StagedRoutine(Handle handle) : handle_(handle) {}
  StagedRoutine(StagedRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  StagedRoutine& operator=(StagedRoutine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~StagedRoutine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  // Frees the coroutine frame (and, through its locals, any child it was awaiting).
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  // Awaiting a child routine: the child runs at once as a step of the awaiting routine, and the
  // awaiting routine continues in the same frame the child ends. A child's failure is rethrown.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class Promise>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<Promise> parent) noexcept {
      child.promise().task = parent.promise().task;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().failure) std::rethrow_exception(child.promise().failure);
    }
  };
  ChildAwaiter operator co_await() const& noexcept { return {handle_}; }
  ChildAwaiter operator co_await() const&& noexcept { return {handle_}; }

 private:
  Handle handle_;
};

}  // namespace engine
