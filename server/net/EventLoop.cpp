/*
 * Runs an Asio context on a set of threads and funnels timers, posted tasks and signal callbacks
 * through one strand. Schedule ties each timer to a state shared with its TimerHandle, so that
 * either a cancel or the expiry settles it. Run blocks its caller until the context stops or has
 * no work, and joins its helper threads before returning.
 */
#include <utility>

#include "server/net/EventLoop.h"

#include "engine/log/Log.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <algorithm>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>

namespace cardroom::server::net {

namespace asio = boost::asio;

namespace {

// A failing task is logged and the loop goes on: one broken table must not stop every other game.
void RunGuarded(const std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("A task of the server loop failed: ") + e.what());
    }
}

} // namespace

struct EventLoop::Impl {
    // The parameter hides the member, so this->threads is needed to pass the clamped count: 0
    // requested becomes 1. The initialisers also rely on the declaration order, as game needs
    // context and gameStrand needs game.
    explicit Impl(unsigned threads)
        : threads(std::max(1u, threads)), context(static_cast<int>(this->threads)),
          game(asio::make_strand(context)),
          gameStrand(game.target<asio::strand<asio::io_context::executor_type>>()) {}

    unsigned threads;
    asio::io_context context;
    asio::any_io_executor game;
    // Points at the strand held inside game, because the type-erased executor cannot answer
    // running_in_this_thread. Assigning a new executor to game would leave it dangling.
    const asio::strand<asio::io_context::executor_type>* gameStrand;
    std::optional<asio::signal_set> signals;
    std::function<void(int)> onSignal;

    void WaitForSignal() {
        signals->async_wait(
            asio::bind_executor(game, [this](const boost::system::error_code& ec, int signal) {
                if (ec) {
                    return;
                }
                if (onSignal) {
                    onSignal(signal);
                }
                // One async_wait delivers one signal, so the wait is armed again each time.
                WaitForSignal();
            }));
    }
};

EventLoop::EventLoop(unsigned threads) : _impl(std::make_unique<Impl>(threads)) {
}

EventLoop::~EventLoop() = default;

TimerHandle EventLoop::Schedule(std::chrono::milliseconds delay, std::function<void()> task) {
    auto state = std::make_shared<TimerHandle::State>();
    auto timer = std::make_shared<asio::steady_timer>(_impl->game);
    timer->expires_after(delay.count() < 0 ? std::chrono::milliseconds(0) : delay);
    // The state holds only a weak reference: a cancelled timer is freed once its wait completes. Handles are
    // used on the game strand, where the timer's completion runs too.
    std::weak_ptr<asio::steady_timer> weakTimer = timer;
    // Set before the wait starts, because with several threads the completion may run before
    // Schedule returns.
    state->onCancel = [weakTimer] {
        if (auto t = weakTimer.lock()) {
            t->cancel();
        }
    };
    timer->async_wait([timer, state, task = std::move(task)](const boost::system::error_code& ec) {
        // A cancel that comes after expiry, with the completion already queued, can no longer
        // produce an error code; the flag catches that case.
        if (ec || state->cancelled) {
            return;
        }
        // The state is settled before the task runs, since the task may reach its own handle, as a
        // turn task does when it leads to a new turn timer.
        state->fired = true;
        state->onCancel = nullptr;
        RunGuarded(task);
    });
    return TimerHandle(state);
}

void EventLoop::Post(std::function<void()> task) {
    asio::post(_impl->game, [task = std::move(task)] { RunGuarded(task); });
}

void EventLoop::Run() {
    // After a stop or after running out of work, run() would return at once without this. With 4
    // threads, 3 helpers start and the caller is the fourth.
    _impl->context.restart();
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < _impl->threads; ++i) {
        helpers.emplace_back([this] { _impl->context.run(); });
    }
    _impl->context.run();
    for (auto& helper : helpers) {
        helper.join();
    }
}

void EventLoop::Stop() {
    // Does not drain the queue: handlers that have not started stay in the context.
    _impl->context.stop();
}

void EventLoop::OnTerminationSignal(std::function<void(int signal)> onSignal) {
    _impl->onSignal = std::move(onSignal);
    // A later call only replaces the callback. The pending signal wait counts as work, so from
    // here on Run does not end merely because the other work is done.
    if (!_impl->signals) {
        _impl->signals.emplace(_impl->context, SIGINT, SIGTERM);
        _impl->WaitForSignal();
    }
}

unsigned EventLoop::Threads() const {
    return _impl->threads;
}

asio::io_context& EventLoop::Context() {
    return _impl->context;
}

const asio::any_io_executor& EventLoop::GameExecutor() const {
    return _impl->game;
}

bool EventLoop::OnGameStrand() const {
    return _impl->gameStrand->running_in_this_thread();
}

} // namespace cardroom::server::net
