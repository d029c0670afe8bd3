#pragma once

#include "server/net/RateLimiter.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace cardroom::server::security {
class JwtIssuer;
}

namespace cardroom::server::net {

class EventLoop;
class HttpRouter;
class RealtimeHub;

struct TlsServerOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 8443; // 0 picks an ephemeral port; see `TlsServer::Port()`
    std::filesystem::path certificateChainFile;
    std::filesystem::path privateKeyFile;
    std::size_t maxBodyBytes = 64 * 1024;
    std::size_t maxFrameBytes = 64 * 1024;
    std::size_t maxConnections = 4096; // further connections are closed at once
    // What one WebSocket may have queued for sending. A socket past either limit is not reading what it is
    // sent: its queue is dropped and it is closed with 1008 (the close handshake gets `handshakeTimeout`).
    std::size_t maxOutboxBytes = 4 * 1024 * 1024;
    std::size_t maxOutboxFrames = 1024;
    std::chrono::milliseconds httpTimeout{30000};
    std::chrono::milliseconds handshakeTimeout{10000};
    std::chrono::milliseconds pingInterval{8000};
    std::chrono::milliseconds pingTimeout{20000};
    // What one WebSocket (messages of any kind) and one HTTPS connection (requests) may send a second; a
    // peer above it is slowed, then closed (WebSocket: 1008 "Too many messages"; HTTPS: 429, then the
    // connection ends), each with a log line.
    RateLimit socketMessages;
    RateLimit httpRequests;
};

// The one TLS port (TLS 1.2 and newer): "POST /api/<path>" goes to the router; a WebSocket upgrade at
// "/socket/socketcluster/?token=<session jwt>" becomes a SocketCluster socket bound to the token's user (401
// without a valid token); anything else is 404. Every connection's TLS and socket work runs on a strand of
// its own on the loop's threads; the endpoints and the SocketCluster sockets run on the game strand. `Start`
// before the loop runs; `Stop` and `OpenConnectionCount` from any thread.
class TlsServer {
public:
    TlsServer(EventLoop& loop, const TlsServerOptions& options, const HttpRouter& router, RealtimeHub& hub,
              const security::JwtIssuer& jwt);
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    // Binds and starts accepting; throws std::runtime_error when the address cannot be bound or the
    // certificate files cannot be loaded.
    void Start();
    // The bound port (the real one after `--port 0`).
    std::uint16_t Port() const;
    // Stops accepting and closes every connection (WebSockets with a going-away close frame). Idempotent.
    void Stop();
    std::size_t OpenConnectionCount() const;

    struct Impl; // the listener's state, shared with its sessions

private:
    std::shared_ptr<Impl> _impl;
};

} // namespace cardroom::server::net
