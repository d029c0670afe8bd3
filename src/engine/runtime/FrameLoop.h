#pragma once

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/CallbackList.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/IPlatformBackend.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/runtime/TimerScheduler.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

namespace cardroom::engine {

class TweenManager;
struct TweenManagerUse;

struct FrameLoopOptions {
    double targetFrameRate = 60.0;      // real clock: frames are capped at this rate
    Seconds maxDeltaTime{0.1};          // the frame time handed to callbacks and tweens is clamped to this
    Seconds virtualFrameTime{1.0 / 60}; // virtual clock: the time one RunFrame() advances
    Seconds maxIdleWait{0.5};           // real clock: the longest sleep of an idle loop between checks
};

// The main loop. One frame, in this order:
//   1. platform events (backend.PollEvents: input, focus, quit)
//   2. the main-thread dispatcher's queue
//   3. due timers (TimerScheduler: delays, intervals, frame waits, condition waits)
//   4. next-frame callbacks, then per-frame callbacks (OnUpdate, with the frame time)
//   5. tweens (TweenManager::Step with the frame time)
//   6. end-of-frame callbacks
//   7. rendering (backend.Render)
// The frame time is the clock's time since the previous frame, clamped to maxDeltaTime; the loop time that
// timers follow is not clamped. On a real clock Run() caps the rate: for the rest of a frame's interval it
// waits on the dispatcher and runs each posted task as soon as it arrives (between frames, without drawing);
// then, when nothing needs the next frame (no playing tween, no per-frame callback, no frame or condition
// wait, no queued task, no RequestFrame), it sleeps in the backend's event wait until an event, a post or the
// next timer. Platform events are read at the start of the next frame. On a virtual clock every frame
// advances the clock by virtualFrameTime, and tests step it with RunFrames, RunFor and RunUntil.
//
// An exception escaping a callback or a task is reported to the exception handler (by default logged as an
// error) and the frame goes on. The loop, its callbacks and its timers are main-thread only; the constructing
// thread becomes the dispatcher's main thread. The most recently made loop is FrameLoop::Current(), and its
// tween manager (by default the current one) is the current tween manager while the loop lives.
class FrameLoop {
public:
    FrameLoop(IPlatformBackend& backend, MainThreadDispatcher& dispatcher, IClock& clock,
              FrameLoopOptions options = {}, TweenManager* tweens = nullptr);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The live loop made last; CurrentOrNull() is null when there is none.
    static FrameLoop& Current();
    static FrameLoop* CurrentOrNull();

    // One frame. On a virtual clock it first advances the clock by the virtual frame time (or by
    // `frameTime`).
    void RunFrame();
    void RunFrame(Seconds frameTime);
    // Frames until the backend asks to quit or Quit() is called.
    void Run();
    void Quit();
    bool QuitRequested() const;

    void RunFrames(int count);
    // Frames until the loop time has moved on by `duration`.
    void RunFor(Seconds duration);
    // Frames until the condition (checked after each frame) holds or `timeout` of loop time has passed;
    // returns whether it holds.
    bool RunUntil(const std::function<bool()>& condition, Seconds timeout);

    // Every frame from the next one on (or this one, if the loop has not reached the per-frame phase), with
    // the frame time in seconds.
    Subscription OnUpdate(std::function<void(float deltaSeconds)> callback);
    // Once, in the next frame, before the per-frame callbacks.
    Subscription OnNextFrame(std::function<void()> callback);
    // Every frame, after the tweens and before rendering.
    Subscription OnEndOfFrame(std::function<void()> callback);

    // The clamped frame time of the current (or last) frame, in seconds.
    float DeltaTime() const { return static_cast<float>(_deltaTime.count()); }
    // Frames started so far; the first frame is number 1.
    std::uint64_t FrameCount() const { return _frameCount; }
    // Loop time: the clock's time since the loop was made, as of the current frame.
    Seconds Time() const { return _time; }

    // Keeps the loop from idling until the next frame has run (e.g. after a window expose).
    void RequestFrame() { _frameRequested = true; }
    // Whether nothing needs the next frame before an event, a post or the next timer.
    bool IsIdle() const;

    // The cap of a real-clock loop (the application settings set it at start-up).
    void SetTargetFrameRate(double framesPerSecond) { _options.targetFrameRate = framesPerSecond; }
    double TargetFrameRate() const { return _options.targetFrameRate; }

    TimerScheduler& Timers() { return _timers; }
    TweenManager& Tweens() { return *_tweens; }
    IClock& Clock() { return _clock; }

    // Pause and quit notices of the application; the backend raises them.
    Observable<bool> OnApplicationPause() const { return _pause.AsObservable(); }
    Observable<bool> OnApplicationQuit() const { return _quit.AsObservable(); }
    void NotifyApplicationPause(bool paused) { _pause.OnNext(paused); }
    void NotifyApplicationQuit() { _quit.OnNext(true); }

    using ExceptionHandler = std::function<void(std::string_view phase, std::exception_ptr)>;
    void SetExceptionHandler(ExceptionHandler handler);

private:
    void Report(std::string_view phase, std::exception_ptr error);
    void SleepAfterFrame(Seconds frameStart);

    IPlatformBackend& _backend;
    MainThreadDispatcher& _dispatcher;
    IClock& _clock;
    FrameLoopOptions _options;
    TweenManager* _tweens;
    std::unique_ptr<TweenManagerUse> _useTweens;
    FrameLoop* _previousCurrent = nullptr;

    TimerScheduler _timers;
    detail::CallbackList<float> _onUpdate;
    detail::CallbackList<> _onNextFrame;
    detail::CallbackList<> _onEndOfFrame;
    Subject<bool> _pause;
    Subject<bool> _quit;
    ExceptionHandler _onException;

    Seconds _start{0};
    Seconds _lastFrameClock{0};
    Seconds _time{0};
    Seconds _deltaTime{0};
    std::uint64_t _frameCount = 0;
    bool _frameRequested = false;
    bool _quitRequested = false;
    bool _betweenFrames = false; // main-thread tasks running after a frame, before the next one
};

} // namespace cardroom::engine
