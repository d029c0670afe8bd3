/*
 * Keeps each timer as a shared Entry in one list and runs the due ones from Update. Setting up a
 * timer only fills an Entry and numbers it through Add; ending its handle only clears the alive
 * flag. Update runs time-based timers first, by due time, then makes one pass over frame and
 * condition waits in list order. The sequence numbers keep timers added by callbacks out of the
 * running update.
 */
#include "engine/runtime/TimerScheduler.h"

#include "engine/runtime/MainThreadGuard.h"

#include <algorithm>

namespace cardroom::engine {

namespace {
// A timer falls due when the loop time reaches its due time up to rounding (sums of frame times drift by
// ulps).
constexpr Seconds kTolerance{1e-7};
} // namespace

struct TimerScheduler::Entry {
    enum class Kind { Time, Frames, Condition } kind = Kind::Time;
    std::uint64_t sequence = 0;
    bool alive = true;
    // Time: due time, period (0: one-shot), ticks so far and the limit (negative: none).
    Seconds due{0};
    Seconds period{0};
    int ticks = 0;
    int maxTicks = 1;
    std::function<void(int)> tick;
    // Frames: the frame to run in; Condition: the frame after which checking starts.
    std::uint64_t frame = 0;
    std::function<bool()> condition;
    std::function<void()> callback;
};

Subscription TimerScheduler::Add(std::shared_ptr<Entry> entry) {
    CARDROOM_ASSERT_MAIN_THREAD("A main-loop timer");
    entry->sequence = ++_nextSequence;
    _entries.push_back(entry);
    // The handle holds a weak pointer, so ending it after the timer has finished and been removed
    // does nothing.
    std::weak_ptr<Entry> weak = entry;
    return Subscription([weak] {
        if (auto e = weak.lock()) {
            e->alive = false;
        }
    });
}

Subscription TimerScheduler::After(Seconds delay, std::function<void()> callback) {
    auto entry = std::make_shared<Entry>();
    entry->kind = Entry::Kind::Time;
    entry->due = _now + std::max(delay, Seconds(0));
    entry->maxTicks = 1;
    entry->tick = [callback = std::move(callback)](int) {
        if (callback) {
            callback();
        }
    };
    return Add(std::move(entry));
}

Subscription TimerScheduler::Every(Seconds period, std::function<void(int)> callback, int maxTicks) {
    auto entry = std::make_shared<Entry>();
    entry->kind = Entry::Kind::Time;
    entry->period = period;
    entry->due = _now + std::max(period, Seconds(0));
    entry->maxTicks = maxTicks;
    entry->tick = std::move(callback);
    // Update checks the limit only after counting a tick, so a limit of 0 must be dead from the
    // start or it would tick once.
    if (maxTicks == 0) {
        entry->alive = false;
    }
    return Add(std::move(entry));
}

Subscription TimerScheduler::AfterFrames(int frames, std::function<void()> callback) {
    auto entry = std::make_shared<Entry>();
    entry->kind = Entry::Kind::Frames;
    entry->frame = _frame + static_cast<std::uint64_t>(std::max(frames, 1));
    entry->callback = std::move(callback);
    return Add(std::move(entry));
}

Subscription TimerScheduler::WaitUntil(std::function<bool()> condition, std::function<void()> callback) {
    auto entry = std::make_shared<Entry>();
    entry->kind = Entry::Kind::Condition;
    entry->frame = _frame;
    entry->condition = std::move(condition);
    entry->callback = std::move(callback);
    return Add(std::move(entry));
}

void TimerScheduler::SetNow(Seconds now, std::uint64_t frame) {
    _now = now;
    _frame = frame;
}

void TimerScheduler::Update(Seconds now, std::uint64_t frame, const ErrorHandler& onError) {
    SetNow(now, frame);
    // Only what was set up before this update runs in it; what its callbacks set up waits for the next one.
    auto lastSequence = _nextSequence;
    auto guarded = [&](auto&& call) {
        try {
            call();
        } catch (...) {
            if (onError) {
                onError(std::current_exception());
            } else {
                throw;
            }
        }
    };

    // Time-based timers in the order they fall due (ties in the order they were set up), ticks made up.
    for (;;) {
        // Searched afresh for each tick, since a callback may add or cancel timers. With now at
        // 3.5 s, a 1 s interval first due at 1 s and a delay due at 2.5 s run as tick 0, tick 1,
        // the delay, tick 2.
        std::shared_ptr<Entry> next;
        for (auto& entry : _entries) {
            if (entry->alive && entry->kind == Entry::Kind::Time && entry->sequence <= lastSequence &&
                entry->due <= now + kTolerance &&
                (!next || entry->due < next->due ||
                 (entry->due == next->due && entry->sequence < next->sequence))) {
                next = entry;
            }
        }
        if (!next) {
            break;
        }
        int tick = next->ticks++;
        // With a limit of 10, tick 9 raises ticks to 10 and is the last; a negative limit never
        // ends.
        bool last = next->maxTicks >= 0 && next->ticks >= next->maxTicks;
        if (last || next->period <= Seconds(0)) {
            // One-shots end here; an interval without a period ticks once per frame.
            if (last) {
                next->alive = false;
            } else {
                // Just past the now + kTolerance cut-off, so the search above does not pick it
                // again in this update.
                next->due = now + 2 * kTolerance;
            }
        } else {
            next->due += next->period;
        }
        auto callback = next->tick;
        guarded([&] {
            if (callback) {
                callback(tick);
            }
        });
    }

    // A copy, because a callback that adds a timer may reallocate _entries during the loop.
    auto snapshot = _entries;
    for (auto& entry : snapshot) {
        if (!entry->alive || entry->sequence > lastSequence) {
            continue;
        }
        // AfterFrames(2) called in frame 5 stores 7 and so runs in frame 7.
        if (entry->kind == Entry::Kind::Frames && frame >= entry->frame) {
            entry->alive = false;
            guarded([&] {
                if (entry->callback) {
                    entry->callback();
                }
            });
        } else if (entry->kind == Entry::Kind::Condition && frame > entry->frame) {
            // Reached only from the frame after set-up: a wait made in frame 5 is first checked in
            // frame 6. If the condition throws and onError takes the exception, met stays false
            // and the next update checks again.
            bool met = false;
            guarded([&] { met = !entry->condition || entry->condition(); });
            // The condition may have ended this very wait, so alive is read again.
            if (met && entry->alive) {
                entry->alive = false;
                guarded([&] {
                    if (entry->callback) {
                        entry->callback();
                    }
                });
            }
        }
    }
    // Entries leave the list only here; until then cancelled ones stay in it, and the queries
    // below skip them by their alive flag.
    std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
}

bool TimerScheduler::NeedsEveryFrame() const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [](const auto& e) { return e->alive && e->kind != Entry::Kind::Time; });
}

std::optional<Seconds> TimerScheduler::NextDueTime() const {
    std::optional<Seconds> due;
    for (const auto& e : _entries) {
        if (e->alive && e->kind == Entry::Kind::Time && (!due || e->due < *due)) {
            due = e->due;
        }
    }
    return due;
}

std::size_t TimerScheduler::PendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->alive; }));
}

} // namespace cardroom::engine
