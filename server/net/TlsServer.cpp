#include <utility>

#include "server/net/TlsServer.h"

#include "engine/log/Log.h"
#include "server/net/EventLoop.h"
#include "server/net/HttpRouter.h"
#include "server/net/RealtimeHub.h"
#include "server/net/SocketClusterConnection.h"
#include "server/security/JwtIssuer.h"
#include "server/security/SecretStore.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>
#include <map>
#include <stdexcept>

namespace cardroom::server::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

constexpr std::string_view kSocketPath = "/socket/socketcluster/";
constexpr std::size_t kHeaderLimit = 16 * 1024;
constexpr const char* kServerName = "cardroom-server";

std::string_view View(beast::string_view text) {
    return std::string_view(text.data(), text.size());
}

// The value of `name` in the query of `target`, percent-decoding included; none when it is absent.
std::optional<std::string> QueryValue(std::string_view target, std::string_view name) {
    const auto question = target.find('?');
    if (question == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const auto pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const auto eq = pair.find('=');
        if (pair.substr(0, eq) != name) {
            continue;
        }
        std::string value;
        const auto raw = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '%') {
                if (i + 2 >= raw.size()) {
                    return std::nullopt;
                }
                const auto hex = std::string(raw.substr(i + 1, 2));
                char* end = nullptr;
                const long byte = std::strtol(hex.c_str(), &end, 16);
                if (end != hex.c_str() + 2) {
                    return std::nullopt;
                }
                value.push_back(static_cast<char>(byte));
                i += 2;
            } else if (raw[i] == '+') {
                value.push_back(' ');
            } else {
                value.push_back(raw[i]);
            }
        }
        return value;
    }
    return std::nullopt;
}

bool IsExpectedEnd(const beast::error_code& ec) {
    return ec == asio::error::operation_aborted || ec == asio::error::eof ||
           ec == ssl::error::stream_truncated || ec == websocket::error::closed ||
           ec == beast::error::timeout || ec == asio::error::connection_reset ||
           ec == asio::error::broken_pipe;
}

class Connection {
public:
    virtual ~Connection() = default;
    virtual void Shutdown() = 0;
};

} // namespace

struct TlsServer::Impl : std::enable_shared_from_this<TlsServer::Impl> {
    Impl(EventLoop& loop, const TlsServerOptions& options, const HttpRouter& router, RealtimeHub& hub,
         const security::JwtIssuer& jwt)
        : loop(loop), options(options), router(router), hub(hub), jwt(jwt), tls(ssl::context::tls_server),
          acceptor(loop.Context()) {}

    void Accept();
    void OnAccept(beast::error_code ec, tcp::socket socket);
    std::uint64_t Track(std::weak_ptr<Connection> connection) {
        connections.emplace(++nextId, std::move(connection));
        return nextId;
    }
    void Untrack(std::uint64_t id) { connections.erase(id); }

    EventLoop& loop;
    TlsServerOptions options;
    const HttpRouter& router;
    RealtimeHub& hub;
    const security::JwtIssuer& jwt;
    ssl::context tls;
    tcp::acceptor acceptor;
    std::uint16_t port = 0;
    bool stopped = false;
    bool refusedForLoad = false;
    TimerHandle retryTimer;
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, std::weak_ptr<Connection>> connections;
};

namespace {

using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// One WebSocket carrying a SocketCluster socket. One write in flight; the close frame goes after the queue.
class WebSocketSession final : public Connection,
                               public ISocketLink,
                               public std::enable_shared_from_this<WebSocketSession> {
public:
    WebSocketSession(std::shared_ptr<TlsServer::Impl> server, TlsStream&& stream, std::string userId)
        : _server(std::move(server)), _ws(std::move(stream)),
          _connection(std::move(userId), security::RandomAlphanumeric(20), *this, _server->hub, _server->loop,
                      _server->jwt,
                      SocketClusterOptions{_server->options.pingInterval, _server->options.pingTimeout,
                                           _server->options.handshakeTimeout}) {}

    ~WebSocketSession() override { _server->Untrack(_id); }

    void Run(http::request<http::string_body> request) {
        _id = _server->Track(weak_from_this());
        // The websocket stream has its own timeout system; the SocketCluster ping watches idle sockets.
        beast::get_lowest_layer(_ws).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = _server->options.handshakeTimeout;
        timeout.idle_timeout = websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        _ws.set_option(timeout);
        _ws.read_message_max(_server->options.maxFrameBytes);
        _ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& response) { response.set(http::field::server, kServerName); }));
        _ws.async_accept(request, beast::bind_front_handler(&WebSocketSession::OnAccept, shared_from_this()));
    }

    void SendText(std::shared_ptr<const std::string> text) override {
        if (_closeRequested || _ended) {
            return;
        }
        _queuedBytes += text->size();
        _queue.push_back(std::move(text));
        if (_queuedBytes > _server->options.maxOutboxBytes ||
            _queue.size() > _server->options.maxOutboxFrames) {
            return OnOutboxFull();
        }
        if (_queue.size() == 1 && !_writing) {
            Write();
        }
    }

    void Close(int code, std::string_view reason) override {
        if (_closeRequested || _ended) {
            return;
        }
        _closeRequested = true;
        _closeReason = websocket::close_reason(static_cast<websocket::close_code>(code),
                                               beast::string_view(reason.data(), reason.size()));
        if (!_writing) {
            SendClose();
        }
    }

    void Shutdown() override {
        if (!_accepted) {
            beast::get_lowest_layer(_ws).close();
            return;
        }
        _connection.Close(CloseCode::GoingAway, "Server stopping");
    }

private:
    // The peer does not read what it is sent (its pongs may still come). Everything not yet on the wire is
    // dropped at once; the close frame follows the write in flight, and when the peer takes neither within
    // the handshake time-out, the socket is ended without it.
    void OnOutboxFull() {
        engine::Log::Warning("Realtime: user " + _connection.UserId() + " does not read its socket (" +
                             std::to_string(_queue.size()) + " frames, " + std::to_string(_queuedBytes) +
                             " bytes queued); closing it");
        DropQueue();
        _closeDeadline = _server->loop.Schedule(_server->options.handshakeTimeout, [weak = weak_from_this()] {
            if (auto self = weak.lock()) {
                self->End();
            }
        });
        _connection.Close(static_cast<int>(websocket::close_code::policy_error), "Not reading");
    }

    // Keeps the frame being written, if any: its buffer belongs to the write until it completes.
    void DropQueue() {
        while (_queue.size() > (_writing ? 1u : 0u)) {
            _queuedBytes -= _queue.back()->size();
            _queue.pop_back();
        }
    }

    void OnAccept(beast::error_code ec) {
        if (ec) {
            return Fail(ec, "accept");
        }
        _accepted = true;
        _connection.Start();
        Read();
    }

    void Read() {
        _ws.async_read(_buffer, beast::bind_front_handler(&WebSocketSession::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, std::size_t) {
        if (ec) {
            if (ec == websocket::error::message_too_big) {
                engine::Log::Warning("Realtime: user " + _connection.UserId() + " sent an oversized frame");
            }
            return Fail(ec, "read");
        }
        if (_ws.got_text()) {
            const auto data = _buffer.cdata();
            _connection.OnText(std::string_view(static_cast<const char*>(data.data()), data.size()));
        } else {
            _connection.OnBinary();
        }
        _buffer.consume(_buffer.size());
        if (!_ended) {
            Read();
        }
    }

    void Write() {
        _writing = true;
        _ws.text(true);
        _ws.async_write(asio::buffer(*_queue.front()),
                        beast::bind_front_handler(&WebSocketSession::OnWrite, shared_from_this()));
    }

    void OnWrite(beast::error_code ec, std::size_t) {
        _writing = false;
        if (ec) {
            return Fail(ec, "write");
        }
        _queuedBytes -= _queue.front()->size();
        _queue.pop_front();
        if (!_queue.empty()) {
            Write();
        } else if (_closeRequested) {
            SendClose();
        }
    }

    void SendClose() {
        if (_closeSent) {
            return;
        }
        _closeSent = true;
        _queue.clear();
        _queuedBytes = 0;
        _ws.async_close(_closeReason,
                        beast::bind_front_handler(&WebSocketSession::OnClose, shared_from_this()));
    }

    void OnClose(beast::error_code ec) {
        if (ec && !IsExpectedEnd(ec)) {
            engine::Log::Debug(std::string("Realtime close: ") + ec.message());
        }
        End();
    }

    void Fail(beast::error_code ec, const char* step) {
        if (!IsExpectedEnd(ec)) {
            engine::Log::Warning(std::string("Realtime ") + step + ": " + ec.message());
        }
        End();
    }

    void End() {
        if (_ended) {
            return;
        }
        _ended = true;
        _queue.clear();
        _queuedBytes = 0;
        _connection.OnClosed();
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }

    std::shared_ptr<TlsServer::Impl> _server;
    websocket::stream<TlsStream> _ws;
    beast::flat_buffer _buffer;
    SocketClusterConnection _connection;
    std::deque<std::shared_ptr<const std::string>> _queue;
    std::size_t _queuedBytes = 0; // the text of every frame in `_queue`, the one being written included
    websocket::close_reason _closeReason;
    TimerHandle _closeDeadline;
    std::uint64_t _id = 0;
    bool _accepted = false;
    bool _writing = false;
    bool _closeRequested = false;
    bool _closeSent = false;
    bool _ended = false;
};

// One TLS connection serving HTTPS requests (keep-alive) until it upgrades to a WebSocket or ends.
class HttpsSession final : public Connection, public std::enable_shared_from_this<HttpsSession> {
public:
    HttpsSession(std::shared_ptr<TlsServer::Impl> server, tcp::socket&& socket)
        : _server(std::move(server)), _stream(std::move(socket), _server->tls) {}

    ~HttpsSession() override { _server->Untrack(_id); }

    void Run() {
        _id = _server->Track(weak_from_this());
        beast::get_lowest_layer(_stream).expires_after(_server->options.handshakeTimeout);
        _stream.async_handshake(ssl::stream_base::server,
                                beast::bind_front_handler(&HttpsSession::OnHandshake, shared_from_this()));
    }

    void Shutdown() override {
        _stopping = true;
        if (!_upgraded) {
            beast::get_lowest_layer(_stream).cancel();
        }
    }

private:
    void OnHandshake(beast::error_code ec) {
        if (ec) {
            return Fail(ec, "TLS handshake");
        }
        Read();
    }

    void Read() {
        if (_stopping) {
            return;
        }
        _parser.emplace();
        _parser->header_limit(kHeaderLimit);
        _parser->body_limit(_server->options.maxBodyBytes);
        beast::get_lowest_layer(_stream).expires_after(_server->options.httpTimeout);
        http::async_read(_stream, _buffer, *_parser,
                         beast::bind_front_handler(&HttpsSession::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, std::size_t) {
        if (ec == http::error::end_of_stream) {
            return CloseTls();
        }
        if (ec == http::error::body_limit || ec == http::error::header_limit) {
            engine::Log::Warning("HTTPS: refused an oversized request");
            return Respond(413, R"({"error":"The request is too large."})", false);
        }
        if (ec) {
            if (!IsExpectedEnd(ec)) {
                engine::Log::Warning("HTTPS: refused a malformed request: " + ec.message());
                return Respond(400, R"({"error":"Malformed request."})", false);
            }
            return Fail(ec, "read");
        }
        auto request = _parser->release();
        if (websocket::is_upgrade(request)) {
            return Upgrade(std::move(request));
        }
        std::vector<std::pair<std::string, std::string>> headers;
        for (const auto& field : request) {
            headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
        const auto response = _server->router.Handle(View(request.method_string()), View(request.target()),
                                                     std::move(headers), std::move(request.body()));
        Respond(response.status, response.body, request.keep_alive(), response.contentType);
    }

    void Upgrade(http::request<http::string_body> request) {
        const std::string_view target = View(request.target());
        const auto path = target.substr(0, target.find('?'));
        if (path != kSocketPath && path != kSocketPath.substr(0, kSocketPath.size() - 1)) {
            return Respond(404, R"({"error":"Not found."})", false);
        }
        const auto token = QueryValue(target, "token");
        const auto verified = token ? _server->jwt.Verify(*token) : security::JwtVerification{{}, "no token"};
        if (!verified) {
            engine::Log::Warning("Realtime: refused an upgrade (" + verified.error + ")");
            return Respond(401, R"({"error":"A valid session token is required."})", false);
        }
        beast::get_lowest_layer(_stream).expires_never();
        _upgraded = true;
        std::make_shared<WebSocketSession>(_server, std::move(_stream), *verified.userId)
            ->Run(std::move(request));
    }

    void Respond(int status, std::string body, bool keepAlive, std::string contentType = "application/json") {
        auto response = std::make_shared<http::response<http::string_body>>(http::int_to_status(status), 11);
        response->set(http::field::server, kServerName);
        response->set(http::field::content_type, contentType);
        response->keep_alive(keepAlive && !_stopping);
        response->body() = std::move(body);
        response->prepare_payload();
        beast::get_lowest_layer(_stream).expires_after(_server->options.httpTimeout);
        http::async_write(_stream, *response,
                          [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
                              self->OnWrite(ec, response->need_eof());
                          });
    }

    void OnWrite(beast::error_code ec, bool close) {
        if (ec) {
            return Fail(ec, "write");
        }
        if (close) {
            return CloseTls();
        }
        Read();
    }

    void CloseTls() {
        beast::get_lowest_layer(_stream).expires_after(std::chrono::seconds(2));
        _stream.async_shutdown([self = shared_from_this()](beast::error_code) {
            beast::error_code ignored;
            beast::get_lowest_layer(self->_stream).socket().close(ignored);
        });
    }

    void Fail(beast::error_code ec, const char* step) {
        if (!IsExpectedEnd(ec) && !_upgraded) {
            engine::Log::Debug(std::string("HTTPS ") + step + ": " + ec.message());
        }
    }

    std::shared_ptr<TlsServer::Impl> _server;
    TlsStream _stream;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    std::uint64_t _id = 0;
    bool _stopping = false;
    bool _upgraded = false;
};

} // namespace

void TlsServer::Impl::Accept() {
    acceptor.async_accept(beast::bind_front_handler(&Impl::OnAccept, shared_from_this()));
}

void TlsServer::Impl::OnAccept(beast::error_code ec, tcp::socket socket) {
    if (stopped || ec == asio::error::operation_aborted) {
        return;
    }
    if (ec) {
        // Out of descriptors or memory: wait a little instead of spinning on the error.
        engine::Log::Warning("HTTPS accept: " + ec.message());
        retryTimer = loop.Schedule(std::chrono::milliseconds(100), [this] { Accept(); });
        return;
    }
    // Moves are small frames answered at once: without this, delayed acknowledgements add ~40 ms to each.
    beast::error_code noDelayError;
    socket.set_option(tcp::no_delay(true), noDelayError);
    if (connections.size() >= options.maxConnections) {
        if (!refusedForLoad) {
            engine::Log::Warning("HTTPS: refusing connections beyond " +
                                 std::to_string(options.maxConnections));
        }
        refusedForLoad = true;
        beast::error_code ignored;
        socket.close(ignored);
    } else {
        refusedForLoad = false;
        std::make_shared<HttpsSession>(shared_from_this(), std::move(socket))->Run();
    }
    Accept();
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
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        throw std::runtime_error("Cannot listen on " + _impl->options.host + ":" +
                                 std::to_string(_impl->options.port) + ": " + ec.message());
    }
    _impl->port = acceptor.local_endpoint().port();
    _impl->Accept();
}

std::uint16_t TlsServer::Port() const {
    return _impl->port;
}

void TlsServer::Stop() {
    if (_impl->stopped) {
        return;
    }
    _impl->stopped = true;
    _impl->retryTimer.Cancel();
    beast::error_code ignored;
    _impl->acceptor.close(ignored);
    for (auto& [id, weak] : std::map<std::uint64_t, std::weak_ptr<Connection>>(_impl->connections)) {
        if (auto connection = weak.lock()) {
            connection->Shutdown();
        }
    }
}

std::size_t TlsServer::OpenConnectionCount() const {
    return _impl->connections.size();
}

} // namespace cardroom::server::net
