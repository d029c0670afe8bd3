/*
 * Opens the TLS listening socket, accepts connections and hands each to an HTTPS session, up to a
 * connection limit. Start loads the certificate, binds and arms the first accept; from then on
 * OnAccept admits what is waiting and arms the next, directly or after a pause on error. The
 * acceptor and retry timer belong to the accept strand, while every connection gets a strand of
 * its own. Pending handlers and sessions share ownership of Impl, so it can outlive the TlsServer.
 * Stop sets a flag that ends the accept cycle, then shuts down the tracked connections.
 */
#include "server/net/TlsServer.h"

#include "engine/log/Log.h"
#include "server/net/EventLoop.h"
#include "server/net/TlsServerImpl.h"

#include <boost/beast/websocket/error.hpp>

#include <stdexcept>
#include <utility>

namespace cardroom::server::net {

bool IsExpectedEnd(const beast::error_code& ec) {
    return ec == asio::error::operation_aborted || ec == asio::error::eof ||
           ec == ssl::error::stream_truncated || ec == beast::websocket::error::closed ||
           ec == beast::error::timeout || ec == asio::error::connection_reset ||
           ec == asio::error::broken_pipe;
}

// Every readiness of the listening socket takes all the connections waiting in its queue, so a crowd that
// connects at once is not served one connection per pass of the loop.
void TlsServer::Impl::Accept() {
    if (stopped) {
        return;
    }
    // The new socket is created on its own strand, but the completion handler is bound to the
    // accept strand, where the acceptor may be touched.
    acceptor.async_accept(
        ConnectionStrand(),
        asio::bind_executor(acceptStrand, beast::bind_front_handler(&Impl::OnAccept, shared_from_this())));
}

void TlsServer::Impl::OnAccept(beast::error_code ec, tcp::socket socket) {
    if (stopped || ec == asio::error::operation_aborted) {
        return;
    }
    constexpr int kMaxPerReadiness = 1024;
    for (int taken = 0; !ec && taken < kMaxPerReadiness; ++taken) {
        Admit(std::move(socket));
        // The acceptor is non-blocking, so an empty queue yields would_block instead of a wait.
        // With three connections waiting, the first arrives with the completion, two more are
        // taken here, and the next call ends the loop.
        socket = acceptor.accept(ConnectionStrand(), ec);
    }
    if (ec && ec != asio::error::would_block && ec != asio::error::try_again) {
        // Out of descriptors or memory: wait a little instead of spinning on the error.
        engine::Log::Warning("HTTPS accept: " + ec.message());
        retryTimer.expires_after(std::chrono::milliseconds(100));
        retryTimer.async_wait([self = shared_from_this()](beast::error_code timerError) {
            // CloseAcceptor cancels this timer, which arrives here as an error, so accepting does
            // not resume after a stop.
            if (!timerError) {
                self->Accept();
            }
        });
        return;
    }
    Accept();
}

void TlsServer::Impl::Admit(tcp::socket socket) {
    // Moves are small frames answered at once: without this, delayed acknowledgements add ~40 ms to each.
    beast::error_code noDelayError;
    // A failure here costs only the option; the connection is still admitted.
    socket.set_option(tcp::no_delay(true), noDelayError);
    if (ConnectionCount() >= options.maxConnections) {
        // Warns once per spell of overload: the flag stays set while connections are refused and
        // clears with the next one admitted.
        if (!refusedForLoad) {
            engine::Log::Warning("HTTPS: refusing connections beyond " +
                                 std::to_string(options.maxConnections));
        }
        refusedForLoad = true;
        beast::error_code ignored;
        socket.close(ignored);
        return;
    }
    refusedForLoad = false;
    StartHttpsSession(shared_from_this(), std::move(socket));
}

void TlsServer::Impl::CloseAcceptor() {
    // Stop may be called from any thread, so the work moves to the strand that owns the timer and
    // the acceptor. Closing the acceptor aborts the pending accept, and OnAccept then returns
    // without arming another.
    asio::dispatch(acceptStrand, [self = shared_from_this()] {
        self->retryTimer.cancel();
        beast::error_code ignored;
        self->acceptor.close(ignored);
    });
}

TlsServer::TlsServer(EventLoop& loop, const TlsServerOptions& options, const HttpRouter& router,
                     RealtimeHub& hub, const security::JwtIssuer& jwt)
    : _impl(std::make_shared<Impl>(loop, options, router, hub, jwt)) {
}

TlsServer::~TlsServer() {
    Stop();
}

void TlsServer::Start() {
    auto& tls = _impl->tls;
    tls.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                    ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
    SSL_CTX_set_min_proto_version(tls.native_handle(), TLS1_2_VERSION);
    // Shared by the steps below: each runs only if the one before succeeded, so the exception
    // carries the first error.
    beast::error_code ec;
    tls.use_certificate_chain_file(_impl->options.certificateChainFile.string(), ec);
    if (!ec) {
        tls.use_private_key_file(_impl->options.privateKeyFile.string(), ssl::context::pem, ec);
    }
    if (ec) {
        throw std::runtime_error("Cannot load the server certificate: " + ec.message());
    }

    // Only loopback names resolve here; anything else must be an address literal.
    const std::string host = _impl->options.host == "localhost" ? "127.0.0.1" : _impl->options.host;
    const auto address = asio::ip::make_address(host, ec);
    if (ec) {
        throw std::runtime_error("Not an IP address: " + _impl->options.host);
    }
    const tcp::endpoint endpoint(address, _impl->options.port);
    auto& acceptor = _impl->acceptor;
    // The protocol follows the address, so "::1" opens an IPv6 socket, while "localhost" was
    // mapped to IPv4 above.
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        // Has to be set before bind to have an effect on it.
        acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    }
    if (!ec) {
        // Lets each readiness drain the queue of waiting connections (see Impl::OnAccept).
        acceptor.non_blocking(true, ec);
    }
    if (ec) {
        throw std::runtime_error("Cannot listen on " + _impl->options.host + ":" +
                                 std::to_string(_impl->options.port) + ": " + ec.message());
    }
    // Asks the socket rather than the options, because a configured port of 0 is replaced by a
    // real one at bind.
    _impl->port = acceptor.local_endpoint().port();
    // Uses the acceptor outside its strand, which relies on Start being called before the loop
    // runs.
    _impl->Accept();
}

std::uint16_t TlsServer::Port() const {
    return _impl->port;
}

void TlsServer::Stop() {
    // The exchange lets just one caller through, so an explicit Stop followed by the destructor
    // does the work once.
    if (_impl->stopped.exchange(true)) {
        return;
    }
    _impl->CloseAcceptor();
    std::map<std::uint64_t, std::weak_ptr<Connection>> connections;
    {
        const std::lock_guard lock(_impl->connectionsMutex);
        // Copied so that Shutdown runs without the lock: a session that reaches Untrack from there
        // would block on the same mutex. Sessions that have already died fail to lock and are
        // skipped.
        connections = _impl->connections;
    }
    for (auto& [id, weak] : connections) {
        if (auto connection = weak.lock()) {
            connection->Shutdown();
        }
    }
}

std::size_t TlsServer::OpenConnectionCount() const {
    return _impl->ConnectionCount();
}

} // namespace cardroom::server::net
