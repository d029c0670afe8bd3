#pragma once

#include "engine/runtime/MainThreadDispatcher.h"

namespace cardroom::engine::detail {

// Debug builds stop at a main-thread-only call made on another thread, naming the call and the way out.
[[noreturn]] void FailOffMainThread(const char* what);

} // namespace cardroom::engine::detail

#ifdef NDEBUG
#define CARDROOM_ASSERT_MAIN_THREAD(what) ((void)0)
#else
#define CARDROOM_ASSERT_MAIN_THREAD(what)                                                                    \
    do {                                                                                                     \
        if (!::cardroom::engine::MainThreadDispatcher::Main().IsMainThread()) {                              \
            ::cardroom::engine::detail::FailOffMainThread(what);                                             \
        }                                                                                                    \
    } while (false)
#endif
