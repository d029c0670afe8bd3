#pragma once

#include "server/net/Scheduler.h"

#include <functional>
#include <memory>

namespace boost::asio {
class io_context;
}

namespace cardroom::server::net {

// The server's one thread. A single Asio io_context runs every socket, every HTTP and realtime handler and
// every game timer, so the game layer (api/, match/, storage/) is only ever called from this thread and takes
// no locks. `Post` is the one entry that is safe from other threads (signal handlers use the loop's own
// signal set). A scheduled or posted task that throws is logged and the loop goes on.
class EventLoop final : public IScheduler {
public:
    EventLoop();
    ~EventLoop() override;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    [[nodiscard]] TimerHandle Schedule(std::chrono::milliseconds delay, std::function<void()> task) override;
    Clock::time_point Now() const override { return Clock::now(); }

    // Queues `task` to run on the loop's thread. Thread-safe.
    void Post(std::function<void()> task);
    // Runs the loop on the calling thread until `Stop()` or until no work is left.
    void Run();
    // Makes `Run()` return once the current handler finishes. Thread-safe.
    void Stop();
    // Calls `onSignal` on the loop's thread when SIGINT or SIGTERM arrives (once per signal).
    void OnTerminationSignal(std::function<void(int signal)> onSignal);

    boost::asio::io_context& Context();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace cardroom::server::net
