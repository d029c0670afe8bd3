#pragma once

#include "platform/Http.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace cardroom::platform {

// Callbacks of one WebSocket connection. All of them run on the transport thread, in the order the events
// happened. After OnClosed nothing else is called.
class IWebSocketHandler {
public:
    virtual ~IWebSocketHandler() = default;
    // The upgrade succeeded; Send may be used from now on.
    virtual void OnOpen() = 0;
    // One text (or binary) message, whole.
    virtual void OnMessage(const std::string& text) = 0;
    // The connection ended: a failed connect, a transport error, a close by either side. `code` is the close
    // code when the peer sent one, 0 otherwise; `reason` describes it.
    virtual void OnClosed(int code, const std::string& reason) = 0;
};

// One connection. Thread-safe: calls from any thread are queued to the transport thread; messages leave in
// the order they were sent, one write in flight at a time.
class IWebSocketConnection {
public:
    virtual ~IWebSocketConnection() = default;
    virtual void Send(std::string text) = 0;
    // Closes with a normal close frame; OnClosed follows. Closing twice is harmless.
    virtual void Close() = 0;
};

// WebSocket client over TLS (wss://host[:port]/path[?query]) and the transport thread's timers.
class IWebSocketTransport {
public:
    virtual ~IWebSocketTransport() = default;

    // Starts connecting at once. The handler is held until OnClosed has been delivered.
    virtual std::shared_ptr<IWebSocketConnection> Connect(const std::string& url,
                                                          std::shared_ptr<IWebSocketHandler> handler) = 0;

    // Runs `task` on the transport thread (after `delay`, if given).
    virtual void Post(std::function<void()> task) = 0;
    virtual void PostDelayed(std::chrono::milliseconds delay, std::function<void()> task) = 0;

    // True when called from the transport thread.
    virtual bool IsTransportThread() const = 0;

    // The clock of PostDelayed (tests substitute a virtual one).
    virtual std::chrono::steady_clock::time_point Now() const { return std::chrono::steady_clock::now(); }
};

} // namespace cardroom::platform
