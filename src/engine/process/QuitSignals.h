#pragma once

namespace cardroom::engine {

// SIGINT and SIGTERM ask the program to quit: the handlers only set a flag, which the frame loop's platform
// step reads (ApplicationEvents::PollQuitSignal turns it into a quit notice on the main thread).
class QuitSignals {
public:
    // Installs the handlers once; later calls do nothing.
    static void Install();
    static bool Received();
    // Sets the flag as a signal would (tests, and a platform that has its own quit gesture).
    static void Raise();
    static void ResetForTesting();
};

} // namespace cardroom::engine
