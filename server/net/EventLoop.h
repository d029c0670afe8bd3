#pragma once

#include "server/net/Scheduler.h"

#include <boost/asio/any_io_executor.hpp>

#include <functional>
#include <memory>

namespace boost::asio {
class io_context;
}

namespace cardroom::server::net {

// The server's threads. One Asio io_context is run by `threads` threads (one per core in the server, one in
// tests). Socket and TLS work runs on those threads, each connection on a strand of its own; the game layer
// (api/, match/, storage/, the realtime hub and the SocketCluster sockets) runs on one strand, the game
// strand, so it is only ever called by one thread at a time, in order, and takes no locks. `Schedule` and
// `Post` run their task on the game strand and are safe from any thread (signal handlers use the loop's own
// signal set). A scheduled or posted task that throws is logged and the loop goes on.
class EventLoop final : public IScheduler {
public:
    explicit EventLoop(unsigned threads = 1);
    ~EventLoop() override;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    [[nodiscard]] TimerHandle Schedule(std::chrono::milliseconds delay, std::function<void()> task) override;
    Clock::time_point Now() const override { return Clock::now(); }

    // Queues `task` to run on the game strand. Thread-safe.
    void Post(std::function<void()> task);
    // Runs the loop on the calling thread and `threads - 1` more until `Stop()` or until no work is left.
    void Run();
    // Makes `Run()` return once the running handlers finish. Thread-safe.
    void Stop();
    // Calls `onSignal` on the game strand when SIGINT or SIGTERM arrives (once per signal).
    void OnTerminationSignal(std::function<void(int signal)> onSignal);

    unsigned Threads() const;
    boost::asio::io_context& Context();
    // The game strand: what runs there runs one at a time.
    const boost::asio::any_io_executor& GameExecutor() const;
    // Whether the caller runs on the game strand now.
    bool OnGameStrand() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace cardroom::server::net
