/*
 * Logs the name of the offending call and ends the process, flushing the log first because abort
 * runs no normal exit clean-up.
 */
#include "engine/runtime/MainThreadGuard.h"

#include "engine/log/Log.h"

#include <cstdlib>
#include <string>

namespace cardroom::engine::detail {

void FailOffMainThread(const char* what) {
    Log::Error(
        std::string(what) +
        " was called off the main thread; post the work with MainThreadDispatcher::Main().Post() instead.");
    Log::Flush();
    std::abort();
}

} // namespace cardroom::engine::detail
