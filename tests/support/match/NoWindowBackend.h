#pragma once

#include "engine/runtime/IPlatformBackend.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace cardroom::tests {

// The frame loop's platform for a client that runs against a real server in real time: no window, no input,
// no drawing. An idle loop sleeps in WaitForEvents until a post to the main thread wakes it (the dispatcher
// calls Wake) or its next timer is due.
class NoWindowBackend final : public engine::IPlatformBackend {
public:
    void PollEvents() override {}
    void Render() override {}
    void WaitForEvents(std::chrono::milliseconds timeout) override;
    // Thread-safe.
    void Wake() override;
    bool QuitRequested() const override { return false; }

private:
    std::mutex _mutex;
    std::condition_variable _woken;
    // A wake that came while nobody waited ends the next wait at once, so no post is slept through.
    bool _wakePending = false;
};

} // namespace cardroom::tests
