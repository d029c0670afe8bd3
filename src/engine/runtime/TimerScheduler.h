#pragma once

#include "engine/reactive/Subscription.h"
#include "engine/runtime/Clock.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cardroom::engine {

// Timers of the main loop: one-shot delays, intervals with numbered ticks, waits of N frames and waits for a
// condition. The frame loop runs them once per frame, after the dispatcher's queue and before the per-frame
// callbacks. Nothing runs inside the call that sets it up. Each timer is a handle: ending it cancels the
// timer. Main thread only.
class TimerScheduler {
public:
    TimerScheduler() = default;
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;

    // Calls back once, `delay` after now (the loop time of the current frame).
    Subscription After(Seconds delay, std::function<void()> callback);

    // Calls back every `period`, the first tick one period after now, with ticks numbered from 0; at most
    // `maxTicks` ticks (a negative count: without end). Ticks missed by a long frame are made up in that
    // frame. "Every second, 10 ticks at most" is Every(1s, f, 10): ticks 0 to 9 at 1 s to 10 s.
    Subscription Every(Seconds period, std::function<void(int tick)> callback, int maxTicks = -1);

    // Calls back once in the frame `frames` frames after the current one (at least 1).
    Subscription AfterFrames(int frames, std::function<void()> callback);

    // Checks the condition once per frame from the next frame on, and calls back once, on the first frame on
    // which it is true; never synchronously, even when the condition is already true.
    Subscription WaitUntil(std::function<bool()> condition, std::function<void()> callback);

    // The frame loop's side.
    using ErrorHandler = std::function<void(std::exception_ptr)>;
    // Sets the loop time and the frame number of the frame about to run its timers, then runs what is due.
    void Update(Seconds now, std::uint64_t frame, const ErrorHandler& onError = {});
    // Loop time and frame as of the last Update (or as set by the loop before the first one).
    void SetNow(Seconds now, std::uint64_t frame);
    Seconds Now() const { return _now; }
    // Whether something is checked every frame (frame waits, conditions).
    bool NeedsEveryFrame() const;
    // The earliest due time of a time-based timer.
    std::optional<Seconds> NextDueTime() const;
    std::size_t PendingCount() const;

private:
    struct Entry;
    Subscription Add(std::shared_ptr<Entry> entry);

    std::vector<std::shared_ptr<Entry>> _entries;
    Seconds _now{0};
    std::uint64_t _frame = 0;
    std::uint64_t _nextSequence = 0;
};

} // namespace cardroom::engine
