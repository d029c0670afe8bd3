/*
 * Appends timed marks to a file named by the environment, which the first call to IsOn or Mark
 * opens once for the whole process; marks are written under one mutex.
 */
#include "engine/runtime/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace cardroom::engine {

namespace {

struct TraceFile {
    std::mutex mutex;
    std::FILE* file = nullptr;

    TraceFile() {
        const char* path = std::getenv("CARDROOM_STARTUP_TRACE");
        if (path != nullptr && *path != '\0') {
            // If the open fails, file stays null and tracing stays off.
            file = std::fopen(path, "a");
        }
    }
};

TraceFile& Trace() {
    static TraceFile trace;
    return trace;
}

} // namespace

bool StartupTrace::IsOn() {
    return Trace().file != nullptr;
}

void StartupTrace::Mark(std::string_view name) {
    TraceFile& trace = Trace();
    if (trace.file == nullptr) {
        return;
    }
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::lock_guard lock(trace.mutex);
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(trace.file, "%.*s %lld\n", static_cast<int>(name.size()), name.data(),
                 static_cast<long long>(now));
    std::fflush(trace.file);
}

} // namespace cardroom::engine
