#include "autoplay/AutoplayBackend.h"

#include "autoplay/ProcessStatistics.h"
#include "engine/input/InputSystem.h"
#include "engine/scenegraph/World.h"

#include <utility>

namespace cardroom::autoplay {

AutoplayBackend::AutoplayBackend(engine::IPlatformBackend& inner, engine::World& world, IdleWait idleWait)
    : _inner(inner), _world(world), _idleWait(idleWait) {
}

void AutoplayBackend::PollEvents() {
    _frameStartCpu = ProcessStatistics::ThreadCpuMilliseconds();
    _excluded = 0;
    _inFrame = true;
    _inner.PollEvents();
    if (_taps.empty()) {
        return;
    }
    const auto taps = std::exchange(_taps, {});
    engine::InputSystem& input = _world.Input();
    for (const glm::vec2 point : taps) {
        _lastTap = std::chrono::steady_clock::now();
        input.PointerDown(engine::InputSystem::kMousePointer, point);
        input.PointerUp(engine::InputSystem::kMousePointer, point);
    }
}

void AutoplayBackend::Render() {
    _inner.Render();
    if (!_inFrame) {
        return;
    }
    _inFrame = false;
    _frameCpu.Add(ProcessStatistics::ThreadCpuMilliseconds() - _frameStartCpu - _excluded);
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

void AutoplayBackend::QueueTap(glm::vec2 screenPoint) {
    _taps.push_back(screenPoint);
}

} // namespace cardroom::autoplay
