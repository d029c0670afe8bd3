#pragma once

#include "autoplay/MillisecondHistogram.h"
#include "engine/runtime/IPlatformBackend.h"

#include <chrono>
#include <condition_variable>
#include <deque>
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
// input routing (the path of a mouse press and release), and with each frame's CPU time counted from its
// events to the end of its rendering (not the wait for the next frame) over the whole process: a window's frame
// is rasterised by the renderer's own threads (Mesa's CPU rasteriser without a GPU). A headless backend, made for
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
    // A press at `from`, a move towards `to` in each of the next `steps` frames, and the release at `to` in
    // the frame after.
    void QueueDrag(glm::vec2 from, glm::vec2 to, int steps);
    // Taps or drags not yet delivered in full.
    bool HasQueuedTaps() const { return !_frames.empty(); }
    // When the last queued tap was delivered (none before the first).
    std::optional<std::chrono::steady_clock::time_point> LastTapDelivered() const { return _lastTap; }
    // CPU time that belongs to the autoplay and not to the frame (a screenshot taken in it).
    void ExcludeFromFrame(double cpuMilliseconds) { _excluded += cpuMilliseconds; }

    const MillisecondHistogram& FrameCpu() const { return _frameCpu; }
    // Seconds from the start of the process to the end of the first frame's rendering (none before).
    std::optional<double> FirstFrameSeconds() const { return _firstFrame; }

private:
    engine::IPlatformBackend& _inner;
    engine::World& _world;
    IdleWait _idleWait;
    struct PointerEvent {
        enum class Kind { Down, Move, Up } kind;
        glm::vec2 point;
    };
    // The pointer events of the coming frames, the next frame's first.
    std::deque<std::vector<PointerEvent>> _frames;
    std::vector<PointerEvent>& FrameAt(std::size_t index);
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
