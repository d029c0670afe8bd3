#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace cardroom::server::net {

// A pending timer. Move-only: destroying or reassigning the handle cancels the timer, so an owner that dies
// never gets a callback (the scoped-connection habit). `Detach()` lets a timer outlive its handle.
class TimerHandle {
public:
    struct State {
        bool cancelled = false;
        bool fired = false;
        std::function<void()> onCancel; // tells the scheduler to drop the timer early (may be empty)
    };

    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state) : _state(std::move(state)) {}
    TimerHandle(TimerHandle&& other) noexcept = default;
    TimerHandle& operator=(TimerHandle&& other) noexcept {
        if (this != &other) {
            Cancel();
            _state = std::move(other._state);
        }
        return *this;
    }
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle() { Cancel(); }

    // The callback will not run. Harmless when it already ran or was cancelled.
    void Cancel() {
        if (_state && !_state->cancelled && !_state->fired) {
            _state->cancelled = true;
            if (_state->onCancel) {
                auto onCancel = std::move(_state->onCancel);
                onCancel();
            }
        }
        _state.reset();
    }
    // Gives up ownership: the timer fires even though the handle goes away.
    void Detach() { _state.reset(); }
    bool IsPending() const { return _state && !_state->cancelled && !_state->fired; }

private:
    std::shared_ptr<State> _state;
};

// Timers of the server's game thread. Every callback runs on that thread (the same one that runs the network
// handlers), so game code needs no locks. Callbacks due at the same time run in the order they were
// scheduled.
class IScheduler {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~IScheduler() = default;
    // Runs `task` once, `delay` from now (a delay of 0 runs it on the next turn of the loop, never inline).
    [[nodiscard]] virtual TimerHandle Schedule(std::chrono::milliseconds delay,
                                               std::function<void()> task) = 0;
    // The scheduler's clock: real time for the event loop, virtual time in tests.
    virtual Clock::time_point Now() const = 0;
};

} // namespace cardroom::server::net
