#include <utility>

#include "server/net/EventLoop.h"

#include "engine/log/Log.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <csignal>
#include <optional>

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
    asio::io_context context{1};
    std::optional<asio::signal_set> signals;
    std::function<void(int)> onSignal;

    void WaitForSignal() {
        signals->async_wait([this](const boost::system::error_code& ec, int signal) {
            if (ec) {
                return;
            }
            if (onSignal) {
                onSignal(signal);
            }
            WaitForSignal();
        });
    }
};

EventLoop::EventLoop() : _impl(std::make_unique<Impl>()) {
}

EventLoop::~EventLoop() = default;

TimerHandle EventLoop::Schedule(std::chrono::milliseconds delay, std::function<void()> task) {
    auto state = std::make_shared<TimerHandle::State>();
    auto timer = std::make_shared<asio::steady_timer>(_impl->context);
    timer->expires_after(delay.count() < 0 ? std::chrono::milliseconds(0) : delay);
    // The state holds only a weak reference: a cancelled timer is freed once its wait completes.
    std::weak_ptr<asio::steady_timer> weakTimer = timer;
    state->onCancel = [weakTimer] {
        if (auto t = weakTimer.lock()) {
            t->cancel();
        }
    };
    timer->async_wait([timer, state, task = std::move(task)](const boost::system::error_code& ec) {
        if (ec || state->cancelled) {
            return;
        }
        state->fired = true;
        state->onCancel = nullptr;
        RunGuarded(task);
    });
    return TimerHandle(state);
}

void EventLoop::Post(std::function<void()> task) {
    asio::post(_impl->context, [task = std::move(task)] { RunGuarded(task); });
}

void EventLoop::Run() {
    _impl->context.restart();
    _impl->context.run();
}

void EventLoop::Stop() {
    _impl->context.stop();
}

void EventLoop::OnTerminationSignal(std::function<void(int signal)> onSignal) {
    _impl->onSignal = std::move(onSignal);
    if (!_impl->signals) {
        _impl->signals.emplace(_impl->context, SIGINT, SIGTERM);
        _impl->WaitForSignal();
    }
}

asio::io_context& EventLoop::Context() {
    return _impl->context;
}

} // namespace cardroom::server::net
