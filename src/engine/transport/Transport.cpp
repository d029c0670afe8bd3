/*
 * Runs the network thread and sets up the TLS rules that its connections share. The constructor
 * starts the thread and waits until it has recorded its id, then creates the two clients on the
 * shared context. Sessions register with the context on that thread, so that the destructor can
 * abort them there, let their handlers finish and join. The free functions set up host checks and
 * word the errors.
 */
#include "engine/transport/Transport.h"

#include "engine/log/Log.h"
#include "engine/transport/TransportContext.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <future>

namespace cardroom::engine::transport {

namespace detail {

TransportContext::TransportContext(platform::TransportSettings transportSettings,
                                   MainThreadDispatcher& mainDispatcher)
    : settings(std::move(transportSettings)), dispatcher(&mainDispatcher) {
    ssl.set_options(boost::asio::ssl::context::default_workarounds | boost::asio::ssl::context::no_sslv2 |
                    boost::asio::ssl::context::no_sslv3 | boost::asio::ssl::context::no_tlsv1 |
                    boost::asio::ssl::context::no_tlsv1_1);
    ssl.set_verify_mode(boost::asio::ssl::verify_peer);
    // The error_code overloads let a certificate file that cannot be read be logged below instead
    // of throwing from the constructor.
    boost::system::error_code ec;
    if (settings.caFile.empty()) {
        ssl.set_default_verify_paths(ec);
    } else {
        ssl.load_verify_file(settings.caFile, ec);
    }
    if (ec) {
        // Fails closed: with no trust anchor every handshake is refused.
        Log::Error("Transport: cannot load the trusted certificates from \"" + settings.caFile +
                   "\": " + ec.message());
    }
}

bool TransportContext::Register(const std::shared_ptr<Abortable>& item) {
    if (stopping.load()) {
        return false;
    }
    // Finished sessions are dropped on each registration, so the list does not grow with every
    // request ever sent: 100 requests run one after another leave one entry.
    std::erase_if(_live, [](const std::weak_ptr<Abortable>& weak) { return weak.expired(); });
    _live.push_back(item);
    return true;
}

void TransportContext::AbortAll() {
    // Moved out first so that the loop does not walk a list that an Abort could change.
    auto live = std::move(_live);
    _live.clear();
    for (auto& weak : live) {
        if (auto item = weak.lock()) {
            item->Abort();
        }
    }
}

// Must run before the handshake. Peer verification alone checks only the certificate chain; the
// name or address set here ties the certificate to this host. The parameter object belongs to the
// SSL handle and is not freed.
void PrepareTls(SSL* ssl, const std::string& host) {
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    if (IsIpLiteral(host)) {
        X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
    } else {
        SSL_set_tlsext_host_name(ssl, host.c_str());
        // A wildcard must fill a whole label of the certificate's name: "*" can match, "w*" does
        // not.
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
    }
}

std::string Describe(const char* step, const boost::system::error_code& ec) {
    std::string text = std::string(step) + ": " + ec.message();
    if (ec.category() == boost::asio::error::get_ssl_category()) {
        // OpenSSL may know no reason for a code and return null; the text from ec.message() then
        // stays.
        if (auto reason = ERR_reason_error_string(static_cast<unsigned long>(ec.value()))) {
            text = std::string(step) + ": " + reason;
        }
    }
    return text;
}

std::string DescribeTlsFailure(SSL* ssl, const boost::system::error_code& ec) {
    auto text = Describe("TLS handshake", ec);
    long result = SSL_get_verify_result(ssl);
    if (result != X509_V_OK) {
        text += std::string(" (") + X509_verify_cert_error_string(result) + ")";
    }
    return text;
}

} // namespace detail

// The guard keeps run() from returning while no request is pending. It is declared before the
// thread so that it exists when the thread first calls run().
struct Transport::Thread {
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
    std::thread thread;
};

Transport::Transport(platform::TransportSettings settings, MainThreadDispatcher& dispatcher)
    : _context(std::make_shared<detail::TransportContext>(std::move(settings), dispatcher)) {
    auto* context = _context.get();
    std::promise<void> started;
    auto ready = started.get_future();
    _thread.reset(new Thread{
        boost::asio::make_work_guard(context->io), std::thread([context, &started]() {
            context->threadId.store(std::this_thread::get_id());
            started.set_value();
            // An exception from a handler leaves run() but does not stop the io_context, so
            // calling it again goes on with the remaining handlers. A normal return means no work
            // is left and ends the thread.
            for (;;) {
                try {
                    context->io.run();
                    return;
                } catch (const std::exception& error) {
                    // A handler must not take the transport down with it.
                    Log::Error(std::string("Transport: exception on the transport thread: ") + error.what());
                }
            }
        })});
    ready.wait();
    _http = detail::MakeHttpClient(_context);
    _webSockets = detail::MakeWebSocketTransport(_context);
}

// The order matters: the abort is posted while the guard still keeps run() going, then the guard
// is released so that run() can return once the aborted handlers are done, and only then is the
// thread joined. Must not be called on the transport thread, which cannot join itself.
Transport::~Transport() {
    auto* context = _context.get();
    boost::asio::post(context->io, [context]() {
        context->stopping.store(true);
        context->AbortAll();
    });
    _thread->work.reset();
    _thread->thread.join();
}

} // namespace cardroom::engine::transport
