/*
 * Keeps tasks in a map sorted by due time and then by sequence number, so Advance takes them from
 * the front and equal times run in scheduling order.
 */
#include "server/net/ManualScheduler.h"

namespace cardroom::server::net {

TimerHandle ManualScheduler::Schedule(std::chrono::milliseconds delay, std::function<void()> task) {
    auto state = std::make_shared<TimerHandle::State>();
    const auto key =
        std::make_pair(_now + (delay.count() < 0 ? std::chrono::milliseconds(0) : delay), _sequence++);
    _timers.emplace(key, Entry{state, std::move(task)});
    state->onCancel = [this, key] { _timers.erase(key); };
    return TimerHandle(state);
}

int ManualScheduler::Advance(std::chrono::milliseconds duration) {
    const auto end = _now + duration;
    int ran = 0;
    while (!_timers.empty() && _timers.begin()->first.first <= end) {
        // Taken out before it runs, so the task may schedule or cancel other timers without
        // disturbing this one.
        auto node = _timers.extract(_timers.begin());
        _now = node.key().first;
        Entry& entry = node.mapped();
        entry.state->fired = true;
        entry.state->onCancel = nullptr;
        entry.task();
        ++ran;
    }
    _now = end;
    return ran;
}

} // namespace cardroom::server::net
