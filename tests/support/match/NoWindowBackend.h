#pragma once

#include "engine/runtime/IPlatformBackend.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace cardroom::tests {

// The headless backend for a client that runs against a real server in real time: its events (the injected
// input) and its rendering are the headless backend's, but an idle loop sleeps in WaitForEvents until a post
// to the main thread wakes it (the dispatcher calls Wake) or its next timer is due, where the headless
// backend, made for a virtual clock, returns at once.
class NoWindowBackend final : public engine::IPlatformBackend {
public:
    explicit NoWindowBackend(engine::IPlatformBackend& inner) : _inner(inner) {}

    void PollEvents() override { _inner.PollEvents(); }
    void Render() override { _inner.Render(); }
    void WaitForEvents(std::chrono::milliseconds timeout) override;
    // Thread-safe.
    void Wake() override;
    bool QuitRequested() const override { return _inner.QuitRequested(); }

private:
    engine::IPlatformBackend& _inner;
    std::mutex _mutex;
    std::condition_variable _woken;
    // A wake that came while nobody waited ends the next wait at once, so no post is slept through.
    bool _wakePending = false;
};

} // namespace cardroom::tests
