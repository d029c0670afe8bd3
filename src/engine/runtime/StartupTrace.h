#pragma once

#include <string_view>

namespace cardroom::engine {

// Marks on the way from the start of the process to the first frame and the first screen, for measuring a
// cold start from outside (bench/ColdStart.cpp). Off unless the environment variable CARDROOM_STARTUP_TRACE
// names a file; each mark then appends one line "<name> <microseconds since the Unix epoch>" to it and
// flushes, so that the measuring program can read the marks while the client runs. A mark costs one
// relaxed load when the trace is off. Thread-safe.
class StartupTrace {
public:
    static void Mark(std::string_view name);
    static bool IsOn();
};

} // namespace cardroom::engine
