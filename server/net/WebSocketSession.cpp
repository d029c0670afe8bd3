#include "server/net/TlsServerImpl.h"

#include "engine/log/Log.h"
#include "server/net/EventLoop.h"
#include "server/net/RateLimiter.h"
#include "server/net/SocketClusterConnection.h"
#include "server/net/WebSocketFrames.h"
#include "server/security/SecretStore.h"

#include <boost/asio/defer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <array>
#include <utility>
#include <vector>

namespace cardroom::server::net {

namespace websocket = beast::websocket;

namespace {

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
          _reader(_server->options.maxFrameBytes), _closeTimer(_strand),
          _limiter(_server->options.socketMessages), _slowTimer(_strand) {}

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
            [](websocket::response_type& response) { response.set(http::field::server, ServerName); }));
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
        if (RateLimiter::Clock::now() < _resumeAt) {
            // Slowed: the peer's next messages wait in the kernel (and in its own buffers) until then.
            _slowTimer.expires_at(_resumeAt);
            _slowTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
                if (!ec) {
                    self->_resumeAt = {};
                    self->Read();
                }
            });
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
        const bool admitted = messages.empty() || Admit(messages.size());
        std::vector<frames::Message> forGame;
        for (auto& message : messages) {
            switch (message.opcode) {
            case frames::Opcode::Text:
            case frames::Opcode::Binary:
                if (!_closeSent && admitted) {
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
            // Deferred, not posted: the reading thread runs the game's task itself once this read is handled
            // (or the thread that holds the game strand takes it), so no thread is woken for the hand-over.
            asio::defer(_server->loop.GameExecutor(),
                        [self = shared_from_this(), forGame = std::move(forGame)]() mutable {
                            self->DeliverToGame(std::move(forGame));
                        });
        }
        Flush();
    }

    // The rate limit: false once the socket is being closed for flooding. Its messages are dropped from then
    // on, but it is still read at full speed, so that its answer to the close frame ends it.
    bool Admit(std::size_t messageCount) {
        if (_flooded) {
            return false;
        }
        const auto now = RateLimiter::Clock::now();
        const auto decision = _limiter.Take(messageCount, now);
        const std::string limit = std::to_string(static_cast<long long>(_limiter.PerSecond()));
        if (decision.verdict == RateLimiter::Verdict::Close) {
            engine::Log::Warning("Realtime: user " + _userId + " kept sending more than " + limit +
                                 " messages a second; closing its socket");
            _flooded = true;
            _resumeAt = {};
            ArmCloseDeadline();
            asio::post(_server->loop.GameExecutor(), [self = shared_from_this()] {
                if (self->_connection) {
                    self->_connection->Close(static_cast<int>(websocket::close_code::policy_error),
                                             "Too many messages");
                }
            });
            return false;
        }
        if (decision.verdict == RateLimiter::Verdict::Slow) {
            if (decision.startedSlowing) {
                engine::Log::Warning("Realtime: user " + _userId + " sends more than " + limit +
                                     " messages a second; slowing its socket");
            }
            _resumeAt = now + decision.wait;
        }
        return true;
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
        _slowTimer.cancel();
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
    RateLimiter _limiter;
    asio::steady_timer _slowTimer;
    RateLimiter::Clock::time_point _resumeAt{};
    bool _flooded = false;

    // Game strand.
    std::unique_ptr<SocketClusterConnection> _connection;
    bool _gameSideEnded = false;

    // Both.
    std::mutex _outMutex;
    Outbox _out;
};

} // namespace

void StartWebSocketSession(std::shared_ptr<TlsServer::Impl> server, TlsStream&& stream, std::string userId,
                           std::string earlyBytes, http::request<http::string_body> request) {
    std::make_shared<WebSocketSession>(std::move(server), std::move(stream), std::move(userId),
                                       std::move(earlyBytes))
        ->Run(std::move(request));
}

} // namespace cardroom::server::net
