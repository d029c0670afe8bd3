#pragma once

#include "engine/runtime/MainThreadDispatcher.h"
#include "platform/Http.h"
#include "platform/WebSocketTransport.h"

#include <memory>

namespace cardroom::engine::transport {

namespace detail {
struct TransportContext;
}

// The transport thread: one Asio context on its own thread that owns every socket of the program, with the
// HTTPS client and the WebSocket client on it. TLS 1.2 or later, peer certificate and host name (or IP
// address for an IP literal) always verified against the settings' CA file. HTTP completions are posted to
// `dispatcher`. Destruction stops the thread; requests still in flight then get no completion.
class Transport {
public:
    explicit Transport(platform::TransportSettings settings,
                       MainThreadDispatcher& dispatcher = MainThreadDispatcher::Main());
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    std::shared_ptr<platform::IHttpClient> Http() const { return _http; }
    std::shared_ptr<platform::IWebSocketTransport> WebSockets() const { return _webSockets; }

private:
    struct Thread;

    std::shared_ptr<detail::TransportContext> _context;
    std::unique_ptr<Thread> _thread;
    std::shared_ptr<platform::IHttpClient> _http;
    std::shared_ptr<platform::IWebSocketTransport> _webSockets;
};

} // namespace cardroom::engine::transport
