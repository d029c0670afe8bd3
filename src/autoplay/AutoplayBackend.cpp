/*
 * Wraps another platform backend and feeds scripted pointer events into the engine's input. Queued
 * taps and drags become one event list per frame; PollEvents delivers the front list, and Render
 * closes the CPU measurement that PollEvents opened. Waiting and waking both go either to the
 * wrapped backend or to the condition variable here.
 */
#include "autoplay/AutoplayBackend.h"

#include "autoplay/ProcessStatistics.h"
#include "engine/input/InputSystem.h"
#include "engine/scenegraph/World.h"

#include <algorithm>
#include <utility>

namespace cardroom::autoplay {

AutoplayBackend::AutoplayBackend(engine::IPlatformBackend& inner, engine::World& world, IdleWait idleWait)
    : _inner(inner), _world(world), _idleWait(idleWait) {
}

void AutoplayBackend::PollEvents() {
    _frameStartCpu = ProcessStatistics::ProcessCpuMilliseconds();
    _excluded = 0;
    _inFrame = true;
    _inner.PollEvents();
    if (_frames.empty()) {
        return;
    }
    // The list leaves the queue before its events are delivered, so a tap queued by a handler they
    // trigger lands in the next frame and not in the list being read.
    const auto events = std::move(_frames.front());
    _frames.pop_front();
    engine::InputSystem& input = _world.Input();
    for (const PointerEvent& event : events) {
        switch (event.kind) {
        case PointerEvent::Kind::Down:
            _lastTap = std::chrono::steady_clock::now();
            input.PointerDown(engine::InputSystem::kMousePointer, event.point);
            break;
        case PointerEvent::Kind::Move:
            input.PointerMove(engine::InputSystem::kMousePointer, event.point);
            break;
        case PointerEvent::Kind::Up:
            input.PointerUp(engine::InputSystem::kMousePointer, event.point);
            break;
        }
    }
}

void AutoplayBackend::Render() {
    _inner.Render();
    if (!_inFrame) {
        return;
    }
    _inFrame = false;
    // With 100 ms at the poll, 112 ms here and 4 ms excluded, the frame counts 8 ms.
    _frameCpu.Add(ProcessStatistics::ProcessCpuMilliseconds() - _frameStartCpu - _excluded);
    if (!_firstFrame) {
        _firstFrame = ProcessStatistics::SecondsSinceProcessStart();
    }
}

void AutoplayBackend::WaitForEvents(std::chrono::milliseconds timeout) {
    if (_idleWait == IdleWait::Backend) {
        _inner.WaitForEvents(timeout);
        return;
    }
    std::unique_lock lock(_mutex);
    // Several wakes before a wait merge into one flag, which is cleared still under the lock.
    _woken.wait_for(lock, timeout, [this] { return _wakePending; });
    _wakePending = false;
}

void AutoplayBackend::Wake() {
    if (_idleWait == IdleWait::Backend) {
        _inner.Wake();
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _wakePending = true;
    }
    _woken.notify_one();
}

std::vector<AutoplayBackend::PointerEvent>& AutoplayBackend::FrameAt(std::size_t index) {
    while (_frames.size() <= index) {
        _frames.emplace_back();
    }
    return _frames[index];
}

void AutoplayBackend::QueueTap(glm::vec2 screenPoint) {
    auto& frame = FrameAt(0);
    frame.push_back({PointerEvent::Kind::Down, screenPoint});
    frame.push_back({PointerEvent::Kind::Up, screenPoint});
}

void AutoplayBackend::QueueDrag(glm::vec2 from, glm::vec2 to, int steps) {
    // At least one step keeps the division below defined. With 4 steps from x 0 to x 100 the press
    // is in frame 0, the moves reach 25, 50, 75 and 100 in frames 1 to 4, and the release is in
    // frame 5.
    steps = std::max(1, steps);
    FrameAt(0).push_back({PointerEvent::Kind::Down, from});
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        FrameAt(static_cast<std::size_t>(i)).push_back({PointerEvent::Kind::Move, from + (to - from) * t});
    }
    FrameAt(static_cast<std::size_t>(steps) + 1).push_back({PointerEvent::Kind::Up, to});
}

} // namespace cardroom::autoplay
