#pragma once

#include "server/net/Scheduler.h"

#include <cstdint>
#include <map>
#include <utility>

namespace cardroom::server::net {

// A scheduler on a virtual clock for tests: nothing runs until `Advance` moves the clock past a timer's due
// time.
class ManualScheduler final : public IScheduler {
public:
    [[nodiscard]] TimerHandle Schedule(std::chrono::milliseconds delay, std::function<void()> task) override;
    Clock::time_point Now() const override { return _now; }

    // Moves the clock forward by `duration`, running every timer that falls due on the way, in due-time order
    // (timers scheduled by those callbacks run too when they fall inside the window). Returns how many ran.
    int Advance(std::chrono::milliseconds duration);
    // Runs what is due now (delay-0 timers).
    int RunDue() { return Advance(std::chrono::milliseconds(0)); }
    std::size_t PendingCount() const { return _timers.size(); }

private:
    struct Entry {
        std::shared_ptr<TimerHandle::State> state;
        std::function<void()> task;
    };
    Clock::time_point _now{};
    std::uint64_t _sequence = 0;
    std::map<std::pair<Clock::time_point, std::uint64_t>, Entry> _timers;
};

} // namespace cardroom::server::net
