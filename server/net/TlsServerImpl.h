#pragma once

// The TLS server's own state and what its two kinds of session share: for server/net/TlsServer.cpp,
// HttpsSession.cpp and WebSocketSession.cpp only (Boost.Beast stays out of everyone else's headers).

// Before Boost.Asio: its awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include "server/net/EventLoop.h"
#include "server/net/TlsServer.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace cardroom::server::security {
class JwtIssuer;
}

namespace cardroom::server::net {

class HttpRouter;
class RealtimeHub;

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

inline constexpr const char* ServerName = "cardroom-server";

// The ends of a connection that need no log line: the peer went away, or we cancelled.
bool IsExpectedEnd(const beast::error_code& ec);

// A session the server can end when it stops (from any thread).
class Connection {
public:
    virtual ~Connection() = default;
    virtual void Shutdown() = 0;
};

struct TlsServer::Impl : std::enable_shared_from_this<TlsServer::Impl> {
    Impl(EventLoop& loop, const TlsServerOptions& options, const HttpRouter& router, RealtimeHub& hub,
         const security::JwtIssuer& jwt)
        : loop(loop), options(options), router(router), hub(hub), jwt(jwt), tls(ssl::context::tls_server),
          acceptStrand(asio::make_strand(loop.Context())), acceptor(acceptStrand), retryTimer(acceptStrand) {}

    void Accept();
    void OnAccept(beast::error_code ec, tcp::socket socket);
    void Admit(tcp::socket socket);
    void CloseAcceptor();
    std::uint64_t Track(std::weak_ptr<Connection> connection) {
        const std::lock_guard lock(connectionsMutex);
        connections.emplace(++nextId, std::move(connection));
        return nextId;
    }
    void Untrack(std::uint64_t id) {
        const std::lock_guard lock(connectionsMutex);
        connections.erase(id);
    }
    std::size_t ConnectionCount() const {
        const std::lock_guard lock(connectionsMutex);
        return connections.size();
    }
    // A strand of its own for each accepted connection's socket and TLS work.
    asio::any_io_executor ConnectionStrand() { return asio::make_strand(loop.Context()); }

    EventLoop& loop;
    TlsServerOptions options;
    const HttpRouter& router;
    RealtimeHub& hub;
    const security::JwtIssuer& jwt;
    ssl::context tls;
    asio::strand<asio::io_context::executor_type> acceptStrand; // the acceptor and its retry timer
    tcp::acceptor acceptor;
    asio::steady_timer retryTimer;
    std::uint16_t port = 0;
    std::atomic<bool> stopped = false;
    bool refusedForLoad = false; // on the accept strand

    mutable std::mutex connectionsMutex; // the sessions live on their own strands
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, std::weak_ptr<Connection>> connections;
};

// Serves HTTPS on an accepted socket (TLS handshake first) until it ends or upgrades; see HttpsSession.cpp.
void StartHttpsSession(std::shared_ptr<TlsServer::Impl> server, tcp::socket socket);

// Answers the upgrade `request` on `stream` and runs a SocketCluster socket of `userId` there; `earlyBytes`
// are frames that came with the request. On the stream's strand. See WebSocketSession.cpp.
void StartWebSocketSession(std::shared_ptr<TlsServer::Impl> server, TlsStream&& stream, std::string userId,
                           std::string earlyBytes, http::request<http::string_body> request);

} // namespace cardroom::server::net
