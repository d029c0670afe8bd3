#pragma once

// Internal to the transport folder: the one header that brings Asio in. <utility> must come first (g++ 12).
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/transport/Url.h"
#include "platform/Http.h"
#include "platform/WebSocketTransport.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace cardroom::engine::transport::detail {

// Something on the transport thread that must end when the transport stops (a session, a timer).
class Abortable {
public:
    virtual ~Abortable() = default;
    // Transport thread. Ends every pending operation at once; their handlers then run with an error.
    virtual void Abort() = 0;
};

// Shared by the transport's clients. Sessions keep only a plain pointer to it: the Transport that owns it
// stops the thread (aborting everything registered here) before it goes away.
struct TransportContext {
    TransportContext(platform::TransportSettings transportSettings, MainThreadDispatcher& mainDispatcher);

    bool OnTransportThread() const { return std::this_thread::get_id() == threadId.load(); }
    // Transport thread. Registers something to abort on shutdown; false (and nothing registered) once
    // stopping.
    bool Register(const std::shared_ptr<Abortable>& item);
    // Transport thread. Aborts everything registered.
    void AbortAll();

    platform::TransportSettings settings;
    MainThreadDispatcher* dispatcher;
    boost::asio::io_context io;
    boost::asio::ssl::context ssl{boost::asio::ssl::context::tls_client};
    std::atomic<std::thread::id> threadId{};
    std::atomic<bool> stopping{false};

private:
    std::vector<std::weak_ptr<Abortable>> _live;
};

// Prepares a client TLS stream for `host`: SNI for names only, and verification of the certificate's name, or
// of its IP address for an IP literal.
void PrepareTls(SSL* ssl, const std::string& host);

// Describe() for a failed TLS handshake, with the certificate check's own reason when that was the cause.
std::string DescribeTlsFailure(SSL* ssl, const boost::system::error_code& ec);

// A readable description of a failed step, e.g. "connect: Connection refused".
std::string Describe(const char* step, const boost::system::error_code& ec);

std::shared_ptr<platform::IHttpClient> MakeHttpClient(std::shared_ptr<TransportContext> context);
std::shared_ptr<platform::IWebSocketTransport>
MakeWebSocketTransport(std::shared_ptr<TransportContext> context);

} // namespace cardroom::engine::transport::detail
