#pragma once

#include "autoplay/MillisecondHistogram.h"
#include "engine/runtime/IPlatformBackend.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace cardroom::engine {
class World;
}

namespace cardroom::autoplay {

// The platform backend as the autoplay runs it: the real backend (window or headless) with the autoplay's
// pointer taps delivered in the frame's platform events, right after the backend's own, through the engine's
// input routing (the path of a mouse press and release), and with each frame's main-thread CPU time counted
// from its events to the end of its rendering (not the wait for the next frame). A headless backend, made for
// a virtual clock, returns from its event wait at once; for a run in real time against a server this backend
// then waits itself until a post wakes it or the timeout passes. Main thread only, except Wake.
class AutoplayBackend final : public engine::IPlatformBackend {
public:
    enum class IdleWait {
        Backend, // the backend waits for its events (a window)
        Own,     // the backend returns at once (headless): wait here
    };

    AutoplayBackend(engine::IPlatformBackend& inner, engine::World& world, IdleWait idleWait);

    void PollEvents() override;
    void Render() override;
    void WaitForEvents(std::chrono::milliseconds timeout) override;
    // Thread-safe.
    void Wake() override;
    bool QuitRequested() const override { return _inner.QuitRequested(); }

    // A press and a release at the screen point (pixels from the bottom-left, y up) in the next frame's
    // events.
    void QueueTap(glm::vec2 screenPoint);
    bool HasQueuedTaps() const { return !_taps.empty(); }
    // When the last queued tap was delivered (none before the first).
    std::optional<std::chrono::steady_clock::time_point> LastTapDelivered() const { return _lastTap; }
    // Main-thread CPU time that belongs to the autoplay and not to the frame (a screenshot taken in it).
    void ExcludeFromFrame(double cpuMilliseconds) { _excluded += cpuMilliseconds; }

    const MillisecondHistogram& FrameCpu() const { return _frameCpu; }
    // Seconds from the start of the process to the end of the first frame's rendering (none before).
    std::optional<double> FirstFrameSeconds() const { return _firstFrame; }

private:
    engine::IPlatformBackend& _inner;
    engine::World& _world;
    IdleWait _idleWait;
    std::vector<glm::vec2> _taps;
    std::optional<std::chrono::steady_clock::time_point> _lastTap;
    double _frameStartCpu = 0;
    double _excluded = 0;
    bool _inFrame = false;
    MillisecondHistogram _frameCpu;
    std::optional<double> _firstFrame;

    std::mutex _mutex;
    std::condition_variable _woken;
    // A wake that came while nobody waited ends the next wait at once, so no post is slept through.
    bool _wakePending = false;
};

} // namespace cardroom::autoplay
