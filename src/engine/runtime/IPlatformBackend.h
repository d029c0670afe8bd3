#pragma once

#include <chrono>

namespace cardroom::engine {

// What the frame loop needs of a platform (the SDL window or the headless host). Everything else a backend
// offers (rendering details, input routing, screenshots) lives behind its own interfaces.
class IPlatformBackend {
public:
    virtual ~IPlatformBackend() = default;

    // Reads pending platform events (input, focus, pause/resume, quit) and hands them to the engine's
    // systems.
    virtual void PollEvents() = 0;

    // Draws the current frame and presents it.
    virtual void Render() = 0;

    // Blocks until a platform event arrives, Wake() is called, or the timeout passes. The headless backend
    // returns at once (its clock is virtual).
    virtual void WaitForEvents(std::chrono::milliseconds timeout) = 0;

    // Thread-safe: ends a WaitForEvents early (the dispatcher calls it after a post).
    virtual void Wake() = 0;

    // True once the window was closed or the process was asked to stop (SIGINT, SIGTERM).
    virtual bool QuitRequested() const = 0;
};

} // namespace cardroom::engine
