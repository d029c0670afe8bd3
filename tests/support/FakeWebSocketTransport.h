/*
 * Replaces the network and the clock for code that uses a WebSocket, so that connections, messages
 * and timeouts happen exactly when a test says so. Connect only records a connection; the test
 * then calls Open, Receive or Drop on it to reach the handler directly. Time stands still until
 * Advance is called.
 */
#pragma once

#include "platform/WebSocketTransport.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cardroom::tests {

// A transport on the test's own thread and a virtual clock: posted work runs in RunPending(), delayed work in
// Advance(). The test plays the server through the connection handles.
class FakeWebSocketTransport : public platform::IWebSocketTransport {
public:
    struct Connection : platform::IWebSocketConnection {
        std::string url;
        std::shared_ptr<platform::IWebSocketHandler> handler;
        std::vector<std::string> sent;
        bool closeRequested = false;
        bool closed = false;

        void Send(std::string text) override { sent.push_back(std::move(text)); }
        // Only notes the request. The handler hears of a closure when the test calls Drop.
        void Close() override { closeRequested = true; }

        // Server side.
        void Open() { handler->OnOpen(); }
        void Receive(const std::string& text) { handler->OnMessage(text); }
        void Drop(int code = 0, const std::string& reason = "dropped") {
            closed = true;
            handler->OnClosed(code, reason);
        }
    };

    std::shared_ptr<platform::IWebSocketConnection>
    Connect(const std::string& url, std::shared_ptr<platform::IWebSocketHandler> handler) override {
        auto connection = std::make_shared<Connection>();
        connection->url = url;
        connection->handler = std::move(handler);
        connections.push_back(connection);
        return connection;
    }

    void Post(std::function<void()> task) override { _posted.push_back(std::move(task)); }

    void PostDelayed(std::chrono::milliseconds delay, std::function<void()> task) override {
        _timers.push_back(Timer{_now + delay, _nextTimer++, std::move(task)});
    }

    // Tasks run on whichever thread calls RunPending or Advance, so the caller always counts as
    // the transport thread.
    bool IsTransportThread() const override { return true; }
    std::chrono::steady_clock::time_point Now() const override { return _now; }

    void RunPending() {
        while (!_posted.empty()) {
            // Taken off the queue before it runs, because a task may post more work, which this
            // same loop then picks up.
            auto task = std::move(_posted.front());
            _posted.pop_front();
            task();
        }
    }

    // Moves the clock on, running posted work and every timer that falls due, in time order.
    void Advance(std::chrono::milliseconds by) {
        auto end = _now + by;
        RunPending();
        for (;;) {
            auto next = std::min_element(_timers.begin(), _timers.end(), [](const Timer& a, const Timer& b) {
                // Timers due at the same moment run in the order they were posted.
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            if (next == _timers.end() || next->due > end) {
                break;
            }
            // A task sees its own due time as now. If a 30 ms timer keeps rearming itself,
            // Advance(100ms) runs it at 30, 60 and 90, then leaves the clock at 100.
            _now = next->due;
            auto task = std::move(next->task);
            // Erased before the task runs, since a task that adds a timer may invalidate the
            // iterator.
            _timers.erase(next);
            task();
            RunPending();
        }
        _now = end;
    }

    std::shared_ptr<Connection> Last() const { return connections.empty() ? nullptr : connections.back(); }

    std::vector<std::shared_ptr<Connection>> connections;

private:
    struct Timer {
        std::chrono::steady_clock::time_point due;
        int order;
        std::function<void()> task;
    };
    std::deque<std::function<void()>> _posted;
    std::vector<Timer> _timers;
    std::chrono::steady_clock::time_point _now{};
    int _nextTimer = 0;
};

} // namespace cardroom::tests
