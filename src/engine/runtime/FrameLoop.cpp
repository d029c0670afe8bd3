/*
 * Drives the program one frame at a time on the thread that made the loop. A frame moves time on,
 * polls platform events, then runs queued tasks, timers, next-frame callbacks, update callbacks,
 * tweens and end-of-frame callbacks, and renders last. The Run functions alternate RunFrame with
 * SleepAfterFrame, which spends the rest of the interval on queued tasks and then waits for events
 * if nothing needs a frame. Exceptions from these phases go to Report, so one failing phase does
 * not stop the rest.
 */
#include "engine/runtime/FrameLoop.h"

#include "engine/log/Log.h"
#include "engine/runtime/MainThreadGuard.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cardroom::engine {

struct TweenManagerUse {
    explicit TweenManagerUse(TweenManager& manager) : use(manager) {}
    TweenManager::Use use;
};

namespace {

// Points to the newest loop without owning it. Each loop remembers the one it replaced, so nested
// loops can be unwound.
FrameLoop*& CurrentLoop() {
    static FrameLoop* current = nullptr;
    return current;
}

} // namespace

FrameLoop::FrameLoop(IPlatformBackend& backend, MainThreadDispatcher& dispatcher, IClock& clock,
                     FrameLoopOptions options, TweenManager* tweens)
    : _backend(backend), _dispatcher(dispatcher), _clock(clock), _options(options),
      _tweens(tweens ? tweens : &TweenManager::Current()) {
    // The constructing thread becomes the one the dispatcher runs tasks on. The handlers set below
    // refer to the backend and to this object, so the backend must outlive the loop, and the
    // destructor takes them off first.
    _dispatcher.BindToCurrentThread();
    _dispatcher.SetWakeUpHandler([&backend] { backend.Wake(); });
    _start = _clock.Now();
    _lastFrameClock = _start;
    _tweens->SetErrorHandler([this](std::exception_ptr error) { Report("a tween callback", error); });
    _useTweens = std::make_unique<TweenManagerUse>(*_tweens);
    _previousCurrent = CurrentLoop();
    CurrentLoop() = this;
}

FrameLoop::~FrameLoop() {
    _dispatcher.SetWakeUpHandler(nullptr);
    _tweens->SetErrorHandler(nullptr);
    _useTweens.reset();
    if (CurrentLoop() == this) {
        CurrentLoop() = _previousCurrent;
    }
}

FrameLoop& FrameLoop::Current() {
    if (!CurrentLoop()) {
        throw std::logic_error(
            "There is no frame loop: make the engine's FrameLoop before using timers or frames.");
    }
    return *CurrentLoop();
}

FrameLoop* FrameLoop::CurrentOrNull() {
    return CurrentLoop();
}

void FrameLoop::SetExceptionHandler(ExceptionHandler handler) {
    _onException = std::move(handler);
}

void FrameLoop::Report(std::string_view phase, std::exception_ptr error) {
    // A set handler replaces logging altogether. Otherwise the error is rethrown, as that is the
    // way to reach its message; one not derived from std::exception is logged by phase alone.
    if (_onException) {
        _onException(phase, error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("Exception in " + std::string(phase) + ": " + e.what());
    } catch (...) {
        Log::Error("Exception in " + std::string(phase));
    }
}

void FrameLoop::RunFrame() {
    RunFrame(_options.virtualFrameTime);
}

void FrameLoop::RunFrame(Seconds frameTime) {
    CARDROOM_ASSERT_MAIN_THREAD("FrameLoop::RunFrame");
    if (_clock.IsVirtual()) {
        _clock.Advance(frameTime);
    }
    Seconds now = _clock.Now();
    // Only the step is limited, not the loop time: with a limit of 0.1 s, a 2 s stall gives
    // callbacks and tweens 0.1 s while _time, which the timers use, moves on by 2 s.
    _deltaTime = std::clamp(now - _lastFrameClock, Seconds(0), _options.maxDeltaTime);
    _lastFrameClock = now;
    _time = now - _start;
    ++_frameCount;
    // Cleared before any callback runs, so a request made during this frame still counts for the
    // next one.
    _frameRequested = false;
    // Timers get the new time before events and tasks run, so that what those set up counts from
    // this frame.
    _timers.SetNow(_time, _frameCount);
    const float dt = DeltaTime();

    try {
        _backend.PollEvents();
    } catch (...) {
        Report("platform events", std::current_exception());
    }
    _dispatcher.Drain([this](std::exception_ptr error) { Report("a main-thread task", error); });
    _timers.Update(_time, _frameCount, [this](std::exception_ptr error) { Report("a timer", error); });
    auto onError = [this](std::exception_ptr error) { Report("a frame callback", error); };
    // The frame number is the run's serial: a callback added by a timer in frame 5 asks for frame
    // 6 or later, so this run skips it and keeps it.
    _onNextFrame.Run(_frameCount, true, onError);
    _onUpdate.Run(_frameCount, false, onError, dt);
    _tweens->Step(dt);
    _onEndOfFrame.Run(_frameCount, false, onError);
    try {
        _backend.Render();
    } catch (...) {
        Report("rendering", std::current_exception());
    }
}

// A single live update or end-of-frame subscription is enough to keep the loop from idling. A
// timer due exactly now also counts as work.
bool FrameLoop::IsIdle() const {
    if (_frameRequested || _dispatcher.PendingCount() > 0 || _tweens->HasPlaying() ||
        _timers.NeedsEveryFrame() || !_onUpdate.Empty() || !_onNextFrame.Empty() || !_onEndOfFrame.Empty()) {
        return false;
    }
    auto due = _timers.NextDueTime();
    return !due || *due > _clock.Now() - _start;
}

void FrameLoop::SleepAfterFrame(Seconds frameStart) {
    if (_clock.IsVirtual()) {
        return;
    }
    // Until the frame interval is over only main-thread tasks run, each as soon as it is posted: an answer
    // from the network reaches its model within the network's time, and the picture is still drawn at most
    // once per interval. Platform events wait for the next frame.
    const Seconds period(1.0 / std::max(_options.targetFrameRate, 1e-3));
    // Counted from the frame's start, so its own work uses up part of the interval: 16.7 ms at 60
    // frames a second. A rate of 0 is raised to 0.001, giving 1000 s instead of a division by
    // zero.
    const Seconds frameEnd = frameStart + period;
    for (;;) {
        const Seconds remaining = frameEnd - _clock.Now();
        if (remaining <= Seconds(0) || QuitRequested()) {
            break;
        }
        _dispatcher.WaitForWork(std::chrono::ceil<std::chrono::nanoseconds>(remaining));
        // The wait can end without a task, for instance when time runs out; going round again
        // rechecks the remaining time and the quit request.
        if (_dispatcher.PendingCount() == 0) {
            continue;
        }
        // What these tasks set up counts from the coming frame, as if they ran in its queue phase.
        _betweenFrames = true;
        _timers.SetNow(_clock.Now() - _start, _frameCount + 1);
        _dispatcher.Drain([this](std::exception_ptr error) { Report("a main-thread task", error); });
        _betweenFrames = false;
    }
    if (QuitRequested() || !IsIdle()) {
        return;
    }
    Seconds wait = _options.maxIdleWait;
    if (auto due = _timers.NextDueTime()) {
        // The next timer shortens the wait. If it has come due since the idle check, the wait is
        // not positive and is skipped.
        wait = std::min(wait, *due - (_clock.Now() - _start));
    }
    if (wait > Seconds(0)) {
        // Rounding up avoids waking just before the timer: 0.4 ms left becomes 1 ms rather than 0.
        _backend.WaitForEvents(std::chrono::ceil<std::chrono::milliseconds>(wait));
    }
}

void FrameLoop::Run() {
    while (!QuitRequested()) {
        Seconds frameStart = _clock.Now();
        RunFrame();
        if (!QuitRequested()) {
            SleepAfterFrame(frameStart);
        }
    }
}

void FrameLoop::Quit() {
    // The flag is set before the wake-up, so a loop roused from its wait finds it.
    _quitRequested = true;
    _backend.Wake();
}

bool FrameLoop::QuitRequested() const {
    return _quitRequested || _backend.QuitRequested();
}

void FrameLoop::RunFrames(int count) {
    for (int i = 0; i < count && !QuitRequested(); ++i) {
        Seconds frameStart = _clock.Now();
        RunFrame();
        // No sleep follows the last frame, so the caller gets control back at once.
        if (i + 1 < count) {
            SleepAfterFrame(frameStart);
        }
    }
}

void FrameLoop::RunFor(Seconds duration) {
    RunUntil([] { return false; }, duration);
}

bool FrameLoop::RunUntil(const std::function<bool()>& condition, Seconds timeout) {
    // Loop time is a sum of frame times: allow for its rounding so that 60 frames of 1/60 s make one second.
    const Seconds end = _time + timeout - Seconds(1e-7);
    // The condition is tested before the time limit and before the first frame, so one that
    // already holds returns true without running a frame, even with a timeout of 0. After a quit
    // request it is tested once more.
    while (!QuitRequested()) {
        if (condition && condition()) {
            return true;
        }
        if (_time >= end) {
            return false;
        }
        Seconds frameStart = _clock.Now();
        RunFrame();
        SleepAfterFrame(frameStart);
    }
    return condition && condition();
}

Subscription FrameLoop::OnUpdate(std::function<void(float)> callback) {
    CARDROOM_ASSERT_MAIN_THREAD("FrameLoop::OnUpdate");
    return _onUpdate.Add(std::move(callback));
}

// Asked for during frame 7, the callback runs in frame 8. Asked for by a task between frames 7 and
// 8, it runs in frame 9, because such a task counts as part of frame 8.
Subscription FrameLoop::OnNextFrame(std::function<void()> callback) {
    CARDROOM_ASSERT_MAIN_THREAD("FrameLoop::OnNextFrame");
    return _onNextFrame.Add(std::move(callback), (_betweenFrames ? _frameCount + 1 : _frameCount) + 1);
}

// These callbacks run before the backend renders, so their changes can still show in the same
// frame.
Subscription FrameLoop::OnEndOfFrame(std::function<void()> callback) {
    CARDROOM_ASSERT_MAIN_THREAD("FrameLoop::OnEndOfFrame");
    return _onEndOfFrame.Add(std::move(callback));
}

} // namespace cardroom::engine
