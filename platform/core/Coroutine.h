#pragma once

// The one place that includes the coroutine header: the planned browser toolchain only has the
// experimental one.
#if __has_include(<coroutine>)
#include <coroutine>
namespace owie::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace owie::coro
#else
#include <experimental/coroutine>
// Its clang warns at every coroutine that the experimental traits will go; they are all it has.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace owie::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace owie::coro
#endif
