// The C++20 coroutine library names in std, wherever they come from: Emscripten's libc++ (the
// browser build) still has only <experimental/coroutine>, whose names are the same ones under
// std::experimental. Everything else includes this instead of <coroutine>.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
