#include <utility>

#include "server/net/TlsServer.h"

#include "engine/log/Log.h"
#include "server/net/EventLoop.h"
#include "server/net/HttpRouter.h"
#include "server/net/RealtimeHub.h"
#include "server/net/SocketClusterConnection.h"
#include "server/net/WebSocketFrames.h"
#include "server/security/JwtIssuer.h"
#include "server/security/SecretStore.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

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

namespace {

using TlsStream = beast::ssl_stream<beast::tcp_stream>;
namespace frames = websocket_frames;

// One WebSocket carrying a SocketCluster socket. Beast answers the upgrade; from then on the session frames
// the messages itself, so that it can write everything queued for the socket at once.
//
// Threads: the socket, the TLS stream, the frame reader and the write buffer belong to the session's strand;
// the SocketClusterConnection (and with it the hub's view of this socket) belongs to the game strand, which
// creates, drives and destroys it. The outbox between them is the one shared state and has a mutex: the game
// appends frames and posts one flush; the flush takes every frame queued by then into one buffer, one TLS
// write and one send. While a write is in flight frames gather, and the next write takes them all.
class WebSocketSession final : public Connection,
                               public ISocketLink,
                               public std::enable_shared_from_this<WebSocketSession> {
public:
    WebSocketSession(std::shared_ptr<TlsServer::Impl> server, TlsStream&& stream, std::string userId,
                     std::string earlyBytes)
        : _server(std::move(server)), _ws(std::move(stream)), _strand(_ws.get_executor()),
          _userId(std::move(userId)), _earlyBytes(std::move(earlyBytes)),
          _reader(_server->options.maxFrameBytes), _closeTimer(_strand) {}

    ~WebSocketSession() override { _server->Untrack(_id); }

    // On the session's strand.
    void Run(http::request<http::string_body> request) {
        _id = _server->Track(weak_from_this());
        // The websocket stream only answers the upgrade; the SocketCluster ping watches idle sockets.
        beast::get_lowest_layer(_ws).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = _server->options.handshakeTimeout;
        timeout.idle_timeout = websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        _ws.set_option(timeout);
        _ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& response) { response.set(http::field::server, kServerName); }));
        _ws.async_accept(request, beast::bind_front_handler(&WebSocketSession::OnAccept, shared_from_this()));
    }

    // --- ISocketLink: called on the game strand ---

    void SendText(std::shared_ptr<const std::string> text) override {
        bool post = false;
        std::size_t frameCount = 0;
        std::size_t byteCount = 0;
        {
            const std::lock_guard lock(_outMutex);
            if (_out.closeRequested || _out.ended) {
                return;
            }
            _out.bytes += text->size();
            _out.frames.push_back(std::move(text));
            frameCount = _out.frames.size() + _out.inFlightFrames;
            byteCount = _out.bytes + _out.inFlightBytes;
            if (byteCount > _server->options.maxOutboxBytes ||
                frameCount > _server->options.maxOutboxFrames) {
                // Everything not yet on the wire goes; what is being written belongs to its write.
                _out.frames.clear();
                _out.cuts.clear();
                _out.bytes = 0;
            } else {
                frameCount = 0;
                post = !std::exchange(_out.flushPosted, true);
            }
        }
        if (frameCount != 0) {
            return OnOutboxFull(frameCount, byteCount);
        }
        if (post) {
            PostFlush();
        }
    }

    void Cut() override {
        const std::lock_guard lock(_outMutex);
        if (!_out.frames.empty() && (_out.cuts.empty() || _out.cuts.back() != _out.frames.size())) {
            _out.cuts.push_back(_out.frames.size());
        }
    }

    void Close(int code, std::string_view reason) override {
        bool post = false;
        {
            const std::lock_guard lock(_outMutex);
            if (_out.closeRequested || _out.ended) {
                return;
            }
            _out.closeRequested = true;
            _out.closeCode = code;
            _out.closeReason = std::string(reason);
            post = !std::exchange(_out.flushPosted, true);
        }
        if (post) {
            PostFlush();
        }
    }

    // From any thread.
    void Shutdown() override {
        asio::dispatch(_server->loop.GameExecutor(), [self = shared_from_this()] {
            if (self->_connection) {
                self->_connection->Close(CloseCode::GoingAway, "Server stopping");
            } else {
                asio::post(self->_strand, [self] { self->End(); });
            }
        });
    }

private:
    struct Outbox {
        std::vector<std::shared_ptr<const std::string>> frames;
        std::vector<std::size_t> cuts;  // frame counts after which a write ends (see ISocketLink::Cut)
        std::size_t bytes = 0;          // the text of `frames`
        std::size_t inFlightFrames = 0; // what the write in flight carries
        std::size_t inFlightBytes = 0;
        bool flushPosted = false;
        bool closeRequested = false;
        bool ended = false;
        int closeCode = 1000;
        std::string closeReason;
    };

    // --- Game strand ---

    void CreateConnection() {
        if (_gameSideEnded) {
            return;
        }
        _connection = std::make_unique<SocketClusterConnection>(
            _userId, security::RandomAlphanumeric(20), *this, _server->hub, _server->loop, _server->jwt,
            SocketClusterOptions{_server->options.pingInterval, _server->options.pingTimeout,
                                 _server->options.handshakeTimeout});
        _connection->Start();
    }

    // The peer does not read what it is sent (its pongs may still come). Everything not yet on the wire was
    // dropped; the close frame follows the write in flight, and when the peer takes neither within the
    // handshake time-out, the socket is ended without it.
    void OnOutboxFull(std::size_t frameCount, std::size_t byteCount) {
        engine::Log::Warning("Realtime: user " + _userId + " does not read its socket (" +
                             std::to_string(frameCount) + " frames, " + std::to_string(byteCount) +
                             " bytes queued); closing it");
        asio::post(_strand, [self = shared_from_this()] { self->ArmCloseDeadline(); });
        if (_connection) {
            _connection->Close(static_cast<int>(websocket::close_code::policy_error), "Not reading");
        }
    }

    void DeliverToGame(std::vector<frames::Message> messages) {
        for (auto& message : messages) {
            if (!_connection) {
                return;
            }
            if (message.opcode == frames::Opcode::Text) {
                _connection->OnText(message.payload);
            } else {
                _connection->OnBinary();
            }
        }
    }

    // --- Session strand ---

    void PostFlush() {
        asio::post(_strand, [self = shared_from_this()] { self->Flush(); });
    }

    void OnAccept(beast::error_code ec) {
        if (ec) {
            return Fail(ec, "accept");
        }
        asio::post(_server->loop.GameExecutor(), [self = shared_from_this()] { self->CreateConnection(); });
        if (!_earlyBytes.empty()) {
            OnBytes(std::exchange(_earlyBytes, std::string()));
        }
        Read();
    }

    void Read() {
        if (_ended || _readingStopped) {
            return;
        }
        _ws.next_layer().async_read_some(
            asio::buffer(_readBuffer),
            beast::bind_front_handler(&WebSocketSession::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, std::size_t size) {
        if (ec) {
            return Fail(ec, "read");
        }
        OnBytes(std::string_view(_readBuffer.data(), size));
        Read();
    }

    // Whole messages go to the game in one task; pings are answered and a close is echoed from here.
    void OnBytes(std::string_view bytes) {
        std::vector<frames::Message> messages;
        const bool ok = _reader.Feed(bytes, messages);
        std::vector<frames::Message> forGame;
        for (auto& message : messages) {
            switch (message.opcode) {
            case frames::Opcode::Text:
            case frames::Opcode::Binary:
                if (!_closeSent) {
                    forGame.push_back(std::move(message));
                }
                break;
            case frames::Opcode::Ping:
                if (!_closeSent) {
                    frames::Append(_control, frames::Opcode::Pong, message.payload);
                }
                break;
            case frames::Opcode::Close:
                _readingStopped = true;
                if (_closeSent) {
                    // The answer to our close: the close handshake is done.
                    _endAfterWrite = true;
                } else {
                    frames::AppendClose(_control, message.closeCode == 1005 ? 1000 : message.closeCode, "");
                    _closeSent = true;
                    _endAfterWrite = true;
                }
                break;
            default:
                break;
            }
            if (_readingStopped) {
                break;
            }
        }
        if (!ok) {
            engine::Log::Warning("Realtime: user " + _userId +
                                 (_reader.FailureCode() == 1009
                                      ? std::string(" sent an oversized frame")
                                      : " sent a malformed frame (" + _reader.FailureText() + ")"));
            _readingStopped = true;
            if (!_closeSent) {
                frames::AppendClose(_control, _reader.FailureCode(), "");
                _closeSent = true;
            }
            _endAfterWrite = true;
        }
        if (!forGame.empty()) {
            asio::post(_server->loop.GameExecutor(),
                       [self = shared_from_this(), forGame = std::move(forGame)]() mutable {
                           self->DeliverToGame(std::move(forGame));
                       });
        }
        Flush();
    }

    void Flush() {
        if (_ended || _writing || _tlsShuttingDown) {
            return;
        }
        std::vector<std::shared_ptr<const std::string>> queued;
        bool close = false;
        int closeCode = 1000;
        std::string closeReason;
        {
            const std::lock_guard lock(_outMutex);
            if (_out.cuts.empty()) {
                queued.swap(_out.frames);
                _out.flushPosted = false;
            } else {
                // Up to the first cut; the rest waits for this write to complete (OnWrite flushes again).
                const auto cut = static_cast<std::ptrdiff_t>(_out.cuts.front());
                queued.assign(_out.frames.begin(), _out.frames.begin() + cut);
                _out.frames.erase(_out.frames.begin(), _out.frames.begin() + cut);
                _out.cuts.erase(_out.cuts.begin());
                for (auto& later : _out.cuts) {
                    later -= static_cast<std::size_t>(cut);
                }
            }
            std::size_t takenBytes = 0;
            for (const auto& text : queued) {
                takenBytes += text->size();
            }
            _out.inFlightFrames = queued.size();
            _out.inFlightBytes = takenBytes;
            _out.bytes -= takenBytes;
            if (_out.closeRequested && !_closeSent && _out.frames.empty()) {
                close = true;
                closeCode = _out.closeCode;
                closeReason = _out.closeReason;
            }
        }
        _writeBuffer.clear();
        _writeBuffer.swap(_control);
        if (!_closeSent) {
            for (const auto& text : queued) {
                frames::Append(_writeBuffer, frames::Opcode::Text, *text);
            }
        }
        if (close) {
            frames::AppendClose(_writeBuffer, closeCode, closeReason);
            _closeSent = true;
        }
        if (_writeBuffer.empty()) {
            ClearInFlight();
            if (_endAfterWrite) {
                ShutdownTls();
            }
            return;
        }
        _writing = true;
        asio::async_write(_ws.next_layer(), asio::buffer(_writeBuffer),
                          beast::bind_front_handler(&WebSocketSession::OnWrite, shared_from_this()));
    }

    void OnWrite(beast::error_code ec, std::size_t) {
        _writing = false;
        ClearInFlight();
        if (ec) {
            return Fail(ec, "write");
        }
        if (_endAfterWrite) {
            return ShutdownTls();
        }
        if (_closeSent) {
            // Our close is out: the peer's answer ends the socket, or the deadline does.
            ArmCloseDeadline();
        }
        Flush();
    }

    // The close handshake is done (both close frames are out; nothing is read or written any more): the TLS
    // session ends with its own close notices, as the peer's WebSocket expects, within the close deadline.
    void ShutdownTls() {
        if (_ended || _tlsShuttingDown) {
            return;
        }
        _tlsShuttingDown = true;
        ArmCloseDeadline();
        _ws.next_layer().async_shutdown([self = shared_from_this()](beast::error_code) { self->End(); });
    }

    void ClearInFlight() {
        const std::lock_guard lock(_outMutex);
        _out.inFlightFrames = 0;
        _out.inFlightBytes = 0;
    }

    void ArmCloseDeadline() {
        if (_closeDeadlineArmed || _ended) {
            return;
        }
        _closeDeadlineArmed = true;
        _closeTimer.expires_after(_server->options.handshakeTimeout);
        _closeTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) {
                self->End();
            }
        });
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
        {
            const std::lock_guard lock(_outMutex);
            _out.ended = true;
            _out.frames.clear();
            _out.cuts.clear();
            _out.bytes = 0;
        }
        _closeTimer.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
        asio::post(_server->loop.GameExecutor(), [self = shared_from_this()] {
            self->_gameSideEnded = true;
            if (self->_connection) {
                self->_connection->OnClosed();
                self->_connection.reset();
            }
        });
    }

    std::shared_ptr<TlsServer::Impl> _server;
    websocket::stream<TlsStream> _ws;
    asio::any_io_executor _strand;
    const std::string _userId;

    // Session strand.
    std::string _earlyBytes; // frames that came with the upgrade request
    frames::Reader _reader;
    std::array<char, 16 * 1024> _readBuffer{};
    std::string _control;     // pongs and close frames of our own, written before the game's frames
    std::string _writeBuffer; // what the write in flight carries
    asio::steady_timer _closeTimer;
    std::uint64_t _id = 0;
    bool _writing = false;
    bool _closeSent = false;
    bool _readingStopped = false;
    bool _endAfterWrite = false;
    bool _closeDeadlineArmed = false;
    bool _tlsShuttingDown = false;
    bool _ended = false;

    // Game strand.
    std::unique_ptr<SocketClusterConnection> _connection;
    bool _gameSideEnded = false;

    // Both.
    std::mutex _outMutex;
    Outbox _out;
};

// One TLS connection serving HTTPS requests (keep-alive) until it upgrades to a WebSocket or ends. The TLS
// work runs on the connection's strand; each request is answered on the game strand.
class HttpsSession final : public Connection, public std::enable_shared_from_this<HttpsSession> {
public:
    HttpsSession(std::shared_ptr<TlsServer::Impl> server, tcp::socket&& socket)
        : _server(std::move(server)), _stream(std::move(socket), _server->tls) {}

    ~HttpsSession() override { _server->Untrack(_id); }

    asio::any_io_executor Executor() { return _stream.get_executor(); }

    void Run() {
        _id = _server->Track(weak_from_this());
        beast::get_lowest_layer(_stream).expires_after(_server->options.handshakeTimeout);
        _stream.async_handshake(ssl::stream_base::server,
                                beast::bind_front_handler(&HttpsSession::OnHandshake, shared_from_this()));
    }

    void Shutdown() override {
        asio::dispatch(_stream.get_executor(), [self = shared_from_this()] {
            self->_stopping = true;
            if (!self->_upgraded) {
                beast::get_lowest_layer(self->_stream).cancel();
            }
        });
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
        auto request = std::make_shared<http::request<http::string_body>>(_parser->release());
        if (websocket::is_upgrade(*request)) {
            return Upgrade(std::move(*request));
        }
        // The endpoints are the game's: they run on its strand, the answer comes back here.
        beast::get_lowest_layer(_stream).expires_never();
        asio::post(_server->loop.GameExecutor(), [self = shared_from_this(), request] {
            std::vector<std::pair<std::string, std::string>> headers;
            for (const auto& field : *request) {
                headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
            }
            auto response = std::make_shared<HttpResponse>(
                self->_server->router.Handle(View(request->method_string()), View(request->target()),
                                             std::move(headers), std::move(request->body())));
            asio::post(self->_stream.get_executor(), [self, response, keepAlive = request->keep_alive()] {
                self->Respond(response->status, std::move(response->body), keepAlive,
                              std::move(response->contentType));
            });
        });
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
        std::string earlyBytes = beast::buffers_to_string(_buffer.data());
        std::make_shared<WebSocketSession>(_server, std::move(_stream), *verified.userId,
                                           std::move(earlyBytes))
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

// Every readiness of the listening socket takes all the connections waiting in its queue, so a crowd that
// connects at once is not served one connection per pass of the loop.
void TlsServer::Impl::Accept() {
    if (stopped) {
        return;
    }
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
        socket = acceptor.accept(ConnectionStrand(), ec);
    }
    if (ec && ec != asio::error::would_block && ec != asio::error::try_again) {
        // Out of descriptors or memory: wait a little instead of spinning on the error.
        engine::Log::Warning("HTTPS accept: " + ec.message());
        retryTimer.expires_after(std::chrono::milliseconds(100));
        retryTimer.async_wait([self = shared_from_this()](beast::error_code timerError) {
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
    socket.set_option(tcp::no_delay(true), noDelayError);
    if (ConnectionCount() >= options.maxConnections) {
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
    auto session = std::make_shared<HttpsSession>(shared_from_this(), std::move(socket));
    asio::dispatch(session->Executor(), [session] { session->Run(); });
}

void TlsServer::Impl::CloseAcceptor() {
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
    if (!ec) {
        // Lets each readiness drain the queue of waiting connections (see Impl::OnAccept).
        acceptor.non_blocking(true, ec);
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
    if (_impl->stopped.exchange(true)) {
        return;
    }
    _impl->CloseAcceptor();
    std::map<std::uint64_t, std::weak_ptr<Connection>> connections;
    {
        const std::lock_guard lock(_impl->connectionsMutex);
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
