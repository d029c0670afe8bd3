#include <utility>

#include "support/server/TlsTestClient.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/x509v3.h>

namespace cardroom::tests {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

ssl::context MakeContext(const TlsPeer& peer) {
    ssl::context context(ssl::context::tls_client);
    context.load_verify_file(peer.caFile.string());
    // Without verify_peer an OpenSSL client completes the handshake even when the server's chain
    // does not lead to the CA file.
    context.set_verify_mode(ssl::verify_peer);
    return context;
}

// Checks the certificate's name the way the game client does: the IP SAN for an IP literal, else the host
// name.
void ExpectName(SSL* ssl, const std::string& host) {
    beast::error_code ec;
    asio::ip::make_address(host, ec);
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    if (!ec) {
        X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
    } else {
        X509_VERIFY_PARAM_set1_host(param, host.c_str(), 0);
        // SNI carries host names only, so it is not set for an IP literal.
        SSL_set_tlsext_host_name(ssl, host.c_str());
    }
}

} // namespace

HttpAnswer HttpsExchange(const TlsPeer& peer, const std::string& request) {
    HttpAnswer answer;
    try {
        asio::io_context io;
        auto context = MakeContext(peer);
        beast::ssl_stream<beast::tcp_stream> stream(io, context);
        // The name must be set before the handshake, because OpenSSL checks the certificate during
        // it.
        ExpectName(stream.native_handle(), peer.host);
        beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(10));
        beast::get_lowest_layer(stream).connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), peer.port));
        stream.handshake(ssl::stream_base::client);
        asio::write(stream, asio::buffer(request));
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        answer.status = response.result_int();
        answer.body = response.body();
        beast::error_code ignored;
        // The answer is already complete here. A throwing shutdown would put an error into a good
        // answer when the server drops the connection without a TLS close.
        stream.shutdown(ignored);
    } catch (const std::exception& e) {
        answer.error = e.what();
    }
    return answer;
}

std::vector<HttpAnswer> HttpsExchangeAll(const TlsPeer& peer, const std::string& requests) {
    std::vector<HttpAnswer> answers;
    try {
        asio::io_context io;
        auto context = MakeContext(peer);
        beast::ssl_stream<beast::tcp_stream> stream(io, context);
        ExpectName(stream.native_handle(), peer.host);
        beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(10));
        beast::get_lowest_layer(stream).connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), peer.port));
        stream.handshake(ssl::stream_base::client);
        asio::write(stream, asio::buffer(requests));
        // One buffer serves all reads: a read may take in the first bytes of the next pipelined
        // answer, and a fresh buffer would lose them.
        beast::flat_buffer buffer;
        for (;;) {
            http::response<http::string_body> response;
            beast::error_code ec;
            http::read(stream, buffer, response, ec);
            // Any read error ends the list, the normal end of the connection too, and the answers
            // read so far are kept.
            if (ec) {
                break;
            }
            answers.push_back(HttpAnswer{static_cast<int>(response.result_int()), response.body(), {}});
        }
    } catch (const std::exception& e) {
        // Reached when the connection, the handshake or the write fails, so the list then holds
        // one entry with status 0 and the error text.
        answers.push_back(HttpAnswer{0, {}, e.what()});
    }
    return answers;
}

std::vector<HttpAnswer> HttpsExchangeTogether(const TlsPeer& peer, const std::vector<std::string>& requests) {
    // Sized up front so that answers[i] belongs to requests[i] even when a later step throws.
    std::vector<HttpAnswer> answers(requests.size());
    try {
        asio::io_context io;
        auto context = MakeContext(peer);
        std::vector<std::unique_ptr<beast::ssl_stream<beast::tcp_stream>>> streams;
        for (std::size_t i = 0; i < requests.size(); ++i) {
            auto& stream =
                *streams.emplace_back(std::make_unique<beast::ssl_stream<beast::tcp_stream>>(io, context));
            ExpectName(stream.native_handle(), peer.host);
            beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(10));
            beast::get_lowest_layer(stream).connect(
                tcp::endpoint(asio::ip::make_address("127.0.0.1"), peer.port));
            stream.handshake(ssl::stream_base::client);
        }
        // No answer is read before the last request is written; reading inside this loop would
        // make the requests run one after another.
        for (std::size_t i = 0; i < requests.size(); ++i) {
            asio::write(*streams[i], asio::buffer(requests[i]));
        }
        for (std::size_t i = 0; i < requests.size(); ++i) {
            beast::flat_buffer buffer;
            http::response<http::string_body> response;
            http::read(*streams[i], buffer, response);
            answers[i].status = response.result_int();
            answers[i].body = response.body();
            beast::error_code ignored;
            streams[i]->shutdown(ignored);
        }
    } catch (const std::exception& e) {
        // One failure ends the whole run, but answers already read stay. With three requests and a
        // failing second read, the first keeps its status and the other two get the error text.
        for (auto& answer : answers) {
            if (answer.status == 0) {
                answer.error = e.what();
            }
        }
    }
    return answers;
}

std::string HttpPostRequest(const TlsPeer& peer, const std::string& target, const std::string& body,
                            const std::vector<std::pair<std::string, std::string>>& headers) {
    // Content-Length counts the bytes of the body, so {"a":1} gives 7. Extra headers go in as
    // given, each on its own line, and the empty line after them separates the head from the body.
    std::string request =
        "POST " + target + " HTTP/1.1\r\nHost: " + peer.host +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    for (const auto& [name, value] : headers) {
        request += name + ": " + value + "\r\n";
    }
    return request + "\r\n" + body;
}

HttpAnswer HttpsPost(const TlsPeer& peer, const std::string& target, const std::string& body,
                     const std::vector<std::pair<std::string, std::string>>& headers) {
    return HttpsExchange(peer, HttpPostRequest(peer, target, body, headers));
}

// False stands for every exception, a refused connection or an untrusted certificate included, so
// a test should also show that the same peer answers a normal client.
bool HandshakesWithTls11(const TlsPeer& peer) {
    try {
        asio::io_context io;
        auto context = MakeContext(peer);
        SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_VERSION);
        SSL_CTX_set_max_proto_version(context.native_handle(), TLS1_1_VERSION);
        // OpenSSL 3 refuses TLS 1.0 and 1.1 at its higher security levels. Without level 0 the
        // client itself could fail, and the result would say nothing about the server.
        SSL_CTX_set_security_level(context.native_handle(), 0);
        beast::ssl_stream<beast::tcp_stream> stream(io, context);
        beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(10));
        beast::get_lowest_layer(stream).connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), peer.port));
        stream.handshake(ssl::stream_base::client);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The state of one connection. The order of the members matters: context is made from the stored
// peer, and ws needs io and context, so they must be declared before it.
struct TestSocket::Impl {
    explicit Impl(TlsPeer p) : peer(std::move(p)), context(MakeContext(peer)), ws(io, context) {}

    // Starts an operation and runs handlers one at a time until one sets `done`, the timeout
    // passes or no work is left. Returns `done`, so a flag that is already set returns at once.
    template <typename Start> bool RunUntilDone(Start start, std::chrono::milliseconds timeout, bool& done) {
        start();
        // An io_context that ran out of work stays stopped and would run nothing until it is
        // restarted.
        io.restart();
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done && io.run_one_until(deadline) > 0) {
        }
        return done;
    }

    TlsPeer peer;
    asio::io_context io;
    ssl::context context;
    websocket::stream<beast::ssl_stream<beast::tcp_stream>> ws;
    beast::flat_buffer buffer;
    // True while an async_read is outstanding, which can last longer than the Receive that began
    // it.
    bool readPending = false;
    bool readDone = false;
    beast::error_code readError;
    bool closed = false;
    // Set only after a WebSocket close; a connection that just breaks leaves it empty.
    std::optional<int> closeCode;
};

TestSocket::TestSocket(TlsPeer peer) : _impl(std::make_unique<Impl>(std::move(peer))) {
}

TestSocket::~TestSocket() {
    if (!_impl->closed) {
        // Drops the TCP connection without sending a WebSocket close frame.
        beast::get_lowest_layer(_impl->ws).close();
    }
}

int TestSocket::Connect(const std::string& target) {
    auto& ws = _impl->ws;
    try {
        ExpectName(ws.next_layer().native_handle(), _impl->peer.host);
        beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(10));
        beast::get_lowest_layer(ws).connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), _impl->peer.port));
        // Small frames answered at once, as a game client sends them.
        beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true));
        ws.next_layer().handshake(ssl::stream_base::client);
        // The deadline set above would otherwise still apply to the asynchronous reads and writes
        // of Send and Receive.
        beast::get_lowest_layer(ws).expires_never();
        ws.read_message_max(16 * 1024 * 1024);
        websocket::response_type response;
        beast::error_code ec;
        ws.handshake(response, _impl->peer.host, target, ec);
        if (ec) {
            // Nothing sets `closed` back to false, so after a failed Connect the other calls
            // return early and a new attempt needs a new TestSocket.
            _impl->closed = true;
            // Only a declined upgrade has a status to report: a server that answers 401 gives 401,
            // while a connection lost before the answer gives 0.
            return response.result_int() != 0 && ec == websocket::error::upgrade_declined
                       ? response.result_int()
                       : 0;
        }
        return 101;
    } catch (const std::exception&) {
        _impl->closed = true;
        return 0;
    }
}

void TestSocket::Send(const std::string& text) {
    if (_impl->closed) {
        return;
    }
    bool done = false;
    // async_write does not copy the text, so the handler shares ownership and keeps it alive until
    // the write ends.
    auto shared = std::make_shared<std::string>(text);
    _impl->RunUntilDone(
        [&] {
            _impl->ws.text(true);
            _impl->ws.async_write(asio::buffer(*shared),
                                  [&done, shared](beast::error_code, std::size_t) { done = true; });
        },
        std::chrono::seconds(5), done);
}

std::optional<std::string> TestSocket::Receive(std::chrono::milliseconds timeout) {
    auto& impl = *_impl;
    if (impl.closed) {
        return std::nullopt;
    }
    // A Receive that timed out leaves its read outstanding. While it is pending the next call
    // waits for it, as Beast allows only one read at a time on a stream.
    if (!impl.readPending) {
        impl.readPending = true;
        impl.readDone = false;
        impl.ws.async_read(impl.buffer, [&impl](beast::error_code ec, std::size_t) {
            impl.readDone = true;
            impl.readPending = false;
            impl.readError = ec;
        });
    }
    // The read is already under way, so there is nothing to start here, only handlers to run.
    impl.RunUntilDone([] {}, timeout, impl.readDone);
    if (!impl.readDone) {
        return std::nullopt;
    }
    impl.readDone = false;
    if (impl.readError) {
        impl.closed = true;
        // This error means that a close frame came, and only then does reason() hold the server's
        // code.
        if (impl.readError == websocket::error::closed) {
            impl.closeCode = impl.ws.reason().code;
        }
        return std::nullopt;
    }
    auto text = beast::buffers_to_string(impl.buffer.cdata());
    // async_read appends to the buffer, so text left here would become the start of the next
    // message.
    impl.buffer.consume(impl.buffer.size());
    return text;
}

std::optional<nlohmann::json> TestSocket::ReceiveFrame(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // One deadline covers the whole call, so pings do not extend it: with 5000 ms and a ping
        // after 1200 ms, the next Receive gets about 3800 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        auto text = Receive(left);
        if (!text) {
            return std::nullopt;
        }
        if (*text == "#1") {
            if (answersPings) {
                Send("#2");
            }
            continue;
        }
        // With exceptions off, text that is not JSON gives a discarded value, and the loop goes on
        // to the next message.
        auto frame = nlohmann::json::parse(*text, nullptr, false);
        if (!frame.is_discarded()) {
            return frame;
        }
    }
}

// Keeps reading because a close is noticed only by a read; messages that arrive meanwhile are
// dropped. None is also the result when the connection ends without a close frame, and IsClosed()
// tells that from a time-out.
std::optional<int> TestSocket::WaitForClose(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!_impl->closed) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        if (auto text = Receive(left); text && *text == "#1" && answersPings) {
            Send("#2");
        }
    }
    return _impl->closeCode;
}

nlohmann::json TestSocket::Handshake() {
    SendFrame(nlohmann::json{{"event", "#handshake"}, {"data", {{"authToken", nullptr}}}, {"cid", 1}});
    nlohmann::json answer;
    // Reads at most three frames, each with ReceiveFrame's default of 5 s, so it takes up to about
    // 15 s. The result stays null when no frame with rid 1 comes before "listen".
    for (int i = 0; i < 3; ++i) {
        auto frame = ReceiveFrame();
        if (!frame) {
            break;
        }
        if (frame->value("rid", 0) == 1) {
            answer = *frame;
        }
        if (frame->value("event", "") == "listen") {
            break;
        }
    }
    return answer;
}

bool TestSocket::IsClosed() const {
    return _impl->closed;
}

std::optional<int> TestSocket::CloseCode() const {
    return _impl->closeCode;
}

} // namespace cardroom::tests
