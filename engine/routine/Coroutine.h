#pragma once
// The one place that picks the coroutine header: g++ and clang with libstdc++ have
// <coroutine>; clang 14 with libc++ (the web build) still has <experimental/coroutine>.
#if __has_include(<coroutine>) && !defined(SJ_FORCE_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
