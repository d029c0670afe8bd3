/*
 * Runs a small TLS server on the loopback address for client tests, with the mode choosing how it
 * treats a connection. One background thread accepts connections and handles them one at a time.
 * The mutex guards the stop flag and the last request, which are shared with the test's thread.
 * Destruction sets the flag, wakes whatever the thread is waiting on and joins it.
 */
#include "TlsTestServer.h"

#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace cardroom::tests {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

struct TlsTestServer::Impl {
    // Port 0 lets the system pick a free port, which is read back below. The thread starts last,
    // when the certificate, key and port are ready.
    Impl(const std::string& certificateFile, const std::string& keyFile, Mode serverMode, std::string answer)
        : mode(serverMode), response(std::move(answer)),
          acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        ssl.use_certificate_chain_file(certificateFile);
        ssl.use_private_key_file(keyFile, asio::ssl::context::pem);
        port = acceptor.local_endpoint().port();
        thread = std::thread([this]() { Serve(); });
    }

    // The order matters: the flag is set before either wake-up, so a thread that wakes sees it and
    // leaves. The notice reaches WaitForStop, the connection reaches accept, and join then waits
    // for the thread to finish.
    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        stopped.notify_all();
        // Wakes the blocking accept.
        try {
            asio::io_context wake;
            tcp::socket socket(wake);
            socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        } catch (...) {
        }
        thread.join();
    }

    void WaitForStop() {
        std::unique_lock lock(mutex);
        stopped.wait(lock, [this]() { return stopping; });
    }

    bool Stopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    void Serve() {
        while (!Stopping()) {
            tcp::socket socket(io);
            boost::system::error_code ec;
            acceptor.accept(socket, ec);
            // Checked again after accept, because the connection may be the destructor's wake-up
            // and not a client.
            if (ec || Stopping()) {
                return;
            }
            try {
                Handle(std::move(socket));
            } catch (const std::exception&) {
                // A client that gives up (refused certificate, time-out) ends its connection here.
            }
        }
    }

    void Handle(tcp::socket socket) {
        if (mode == Mode::NoTlsHandshake) {
            // Holds the connection open in silence until the server stops, so the client's
            // handshake gets no reply.
            return WaitForStop();
        }
        if (mode == Mode::WebSocketEcho) {
            beast::websocket::stream<asio::ssl::stream<tcp::socket>> ws(std::move(socket), ssl);
            // TLS comes first, then the WebSocket upgrade inside it. The loop after that ends at
            // "bye" or when a read or write throws, for example because the client has gone.
            ws.next_layer().handshake(asio::ssl::stream_base::server);
            ws.accept();
            for (;;) {
                beast::flat_buffer buffer;
                ws.read(buffer);
                auto text = beast::buffers_to_string(buffer.data());
                if (text == "bye") {
                    // The cast is needed because 4001 lies in the range left to applications and
                    // has no name in Beast's enum.
                    ws.close(beast::websocket::close_reason(static_cast<beast::websocket::close_code>(4001),
                                                            "bye now"));
                    beast::flat_buffer rest;
                    boost::system::error_code ec;
                    ws.read(rest, ec); // until the client's close answer
                    return;
                }
                ws.text(true);
                ws.write(asio::buffer(text));
            }
        }
        asio::ssl::stream<tcp::socket> stream(std::move(socket), ssl);
        stream.handshake(asio::ssl::stream_base::server);
        std::string request;
        // May read beyond the blank line, so part or all of the body can already be in the string.
        asio::read_until(stream, asio::dynamic_buffer(request), "\r\n\r\n");
        auto headEnd = request.find("\r\n\r\n") + 4;
        std::size_t length = 0;
        // A match inside the body is ignored, and without the header the length stays 0. The 16
        // skips "Content-Length: " itself.
        if (auto at = request.find("Content-Length: "); at != std::string::npos && at < headEnd) {
            length = std::stoul(request.substr(at + 16));
        }
        // Reads just what is still to come: with a head of 100 bytes, a body of 20 and 105 bytes
        // read, 15 remain.
        if (request.size() < headEnd + length) {
            std::string rest(headEnd + length - request.size(), '\0');
            asio::read(stream, asio::buffer(rest));
            request += rest;
        }
        {
            // Stored before the answer is sent, so a client that has its response can already find
            // its request in LastRequest.
            std::lock_guard lock(mutex);
            lastRequest = request;
        }
        if (mode == Mode::NoAnswer) {
            return WaitForStop();
        }
        if (mode == Mode::Answer) {
            asio::write(stream, asio::buffer(response));
        }
        boost::system::error_code ec;
        stream.lowest_layer().close(ec); // no TLS close: a truncated shutdown is what real servers do too
    }

    Mode mode;
    std::string response;
    asio::io_context io;
    asio::ssl::context ssl{asio::ssl::context::tls_server};
    tcp::acceptor acceptor;
    unsigned short port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::string lastRequest;
};

TlsTestServer::TlsTestServer(const std::string& certificateFile, const std::string& keyFile, Mode mode,
                             std::string response)
    : _impl(std::make_unique<Impl>(certificateFile, keyFile, mode, std::move(response))) {
}

// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
TlsTestServer::~TlsTestServer() = default;

unsigned short TlsTestServer::Port() const {
    // Needs no lock: the port is set before the thread starts and does not change afterwards.
    return _impl->port;
}

std::string TlsTestServer::LastRequest() const {
    // Copies under the lock, since the server thread may be storing a new request. The result is
    // empty until a request has been read in full.
    std::lock_guard lock(_impl->mutex);
    return _impl->lastRequest;
}

} // namespace cardroom::tests
