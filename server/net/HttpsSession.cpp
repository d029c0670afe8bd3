/*
 * Answers HTTPS requests one at a time on a TLS connection and hands the stream over when a
 * request asks for a WebSocket. After the handshake, control loops through Read, OnRead, Serve,
 * Respond and OnWrite; the next read starts once the response is written, so a delayed answer also
 * holds back the peer. Stream work stays on the connection's strand, while the router runs on the
 * game strand and its response is posted back. Pending handlers keep the session alive through
 * shared pointers, and it is destroyed when a step starts no further operation.
 */
#include "server/net/TlsServerImpl.h"

#include "engine/log/Log.h"
#include "server/net/EventLoop.h"
#include "server/net/HttpRouter.h"
#include "server/net/RateLimiter.h"
#include "server/security/JwtIssuer.h"

#include <boost/beast/websocket/rfc6455.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace cardroom::server::net {

namespace websocket = beast::websocket;

namespace {

// Upgrade accepts this path with or without the final slash.
constexpr std::string_view kSocketPath = "/socket/socketcluster/";
constexpr std::size_t kHeaderLimit = 16 * 1024;

std::string_view View(beast::string_view text) {
    return std::string_view(text.data(), text.size());
}

// The value of `name` in the query of `target`, percent-decoding included; none when it is absent.
std::optional<std::string> QueryValue(std::string_view target, std::string_view name) {
    // For "/socket/socketcluster/?v=1&token=a%2Bb" and the name "token", the loop skips "v=1" and
    // decodes "a%2Bb" to "a+b". The first matching pair wins.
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
        // Without '=', `eq` is npos and substr yields the whole pair, so a bare "token" matches
        // and gives an empty string, not none.
        if (pair.substr(0, eq) != name) {
            continue;
        }
        std::string value;
        const auto raw = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '%') {
                // An escape needs two characters after the '%'. In "%4", 0 + 2 reaches the size 2,
                // and the whole lookup yields none instead of a partial value.
                if (i + 2 >= raw.size()) {
                    return std::nullopt;
                }
                const auto hex = std::string(raw.substr(i + 1, 2));
                char* end = nullptr;
                const long byte = std::strtol(hex.c_str(), &end, 16);
                // strtol must have consumed both characters; for "4g" it stops after one.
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

// One TLS connection serving HTTPS requests (keep-alive) until it upgrades to a WebSocket or ends. The TLS
// work runs on the connection's strand; each request is answered on the game strand.
class HttpsSession final : public Connection, public std::enable_shared_from_this<HttpsSession> {
public:
    // The initialisers rely on the order in which the members are declared: `_stream` takes the
    // TLS context from `_server`, and `_slowTimer` takes its executor from `_stream`.
    HttpsSession(std::shared_ptr<TlsServer::Impl> server, tcp::socket&& socket)
        : _server(std::move(server)), _stream(std::move(socket), _server->tls),
          _limiter(_server->options.httpRequests), _slowTimer(_stream.get_executor()) {}

    ~HttpsSession() override { _server->Untrack(_id); }

    asio::any_io_executor Executor() { return _stream.get_executor(); }

    void Run() {
        // weak_from_this needs a shared_ptr that already owns the object, so registration cannot
        // move into the constructor.
        _id = _server->Track(weak_from_this());
        beast::get_lowest_layer(_stream).expires_after(_server->options.handshakeTimeout);
        _stream.async_handshake(ssl::stream_base::server,
                                beast::bind_front_handler(&HttpsSession::OnHandshake, shared_from_this()));
    }

    // The flags and the timer are used on the connection's strand without a lock, hence the
    // dispatch. A request already with the router still gets its answer, which Respond then marks
    // as the connection's last.
    void Shutdown() override {
        asio::dispatch(_stream.get_executor(), [self = shared_from_this()] {
            self->_stopping = true;
            self->_slowTimer.cancel();
            // After an upgrade the stream has been moved to the WebSocket session, so its
            // operations are no longer cancelled from here.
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
        // A parser handles a single message, so each request needs a new one. `_buffer` is kept,
        // as it may already hold the start of the next request.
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
        // Part of the oversized request may still be unread, so the connection cannot carry
        // another one and keepAlive is false.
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
        // Shared because the request must survive a possible timer wait and the hop to the game
        // strand.
        auto request = std::make_shared<http::request<http::string_body>>(_parser->release());
        const auto decision = _limiter.Take(1, RateLimiter::Clock::now());
        const std::string limit = std::to_string(static_cast<long long>(_limiter.PerSecond()));
        if (decision.verdict == RateLimiter::Verdict::Close) {
            engine::Log::Warning("HTTPS: " + Peer() + " kept sending more than " + limit +
                                 " requests a second; closing its connection");
            return Respond(429, R"({"error":"Too many requests."})", false);
        }
        if (decision.verdict == RateLimiter::Verdict::Slow) {
            if (decision.startedSlowing) {
                engine::Log::Warning("HTTPS: " + Peer() + " sends more than " + limit +
                                     " requests a second; slowing its connection");
            }
            // No stream operation runs during the pause, so the read's deadline is lifted; Respond
            // sets a new one.
            beast::get_lowest_layer(_stream).expires_never();
            _slowTimer.expires_after(decision.wait);
            _slowTimer.async_wait([self = shared_from_this(), request](beast::error_code timerError) {
                // Shutdown cancels the timer, but a wait that had already completed arrives
                // without an error, so the flag is checked too. Either way the request is dropped
                // unanswered.
                if (!timerError && !self->_stopping) {
                    self->Serve(request);
                }
            });
            return;
        }
        Serve(request);
    }

    std::string Peer() const {
        beast::error_code ec;
        const auto endpoint = beast::get_lowest_layer(_stream).socket().remote_endpoint(ec);
        return ec ? std::string("a connection")
                  : "a connection from " + endpoint.address().to_string() + ":" +
                        std::to_string(endpoint.port());
    }

    void Serve(const std::shared_ptr<http::request<http::string_body>>& request) {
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
            // The router call moved the body out, but keep_alive needs just the version and header
            // fields, which are still in place.
            asio::post(self->_stream.get_executor(), [self, response, keepAlive = request->keep_alive()] {
                self->Respond(response->status, std::move(response->body), keepAlive,
                              std::move(response->contentType));
            });
        });
    }

    void Upgrade(http::request<http::string_body> request) {
        // This view points into the request, so the path and token must be taken before the
        // request is moved on below.
        const std::string_view target = View(request.target());
        const auto path = target.substr(0, target.find('?'));
        if (path != kSocketPath && path != kSocketPath.substr(0, kSocketPath.size() - 1)) {
            return Respond(404, R"({"error":"Not found."})", false);
        }
        const auto token = QueryValue(target, "token");
        // A missing token and a broken escape both arrive as none and are refused as "no token".
        const auto verified = token ? _server->jwt.Verify(*token) : security::JwtVerification{{}, "no token"};
        if (!verified) {
            engine::Log::Warning("Realtime: refused an upgrade (" + verified.error + ")");
            return Respond(401, R"({"error":"A valid session token is required."})", false);
        }
        beast::get_lowest_layer(_stream).expires_never();
        _upgraded = true;
        // Bytes read past the request already belong to the WebSocket. They would be lost with
        // this session's buffer if they were not passed along.
        std::string earlyBytes = beast::buffers_to_string(_buffer.data());
        StartWebSocketSession(_server, std::move(_stream), *verified.userId, std::move(earlyBytes),
                              std::move(request));
    }

    void Respond(int status, std::string body, bool keepAlive, std::string contentType = "application/json") {
        auto response = std::make_shared<http::response<http::string_body>>(http::int_to_status(status), 11);
        response->set(http::field::server, ServerName);
        response->set(http::field::content_type, contentType);
        // With false here, need_eof is true in OnWrite, which then closes the connection instead
        // of reading again.
        response->keep_alive(keepAlive && !_stopping);
        response->body() = std::move(body);
        response->prepare_payload();
        beast::get_lowest_layer(_stream).expires_after(_server->options.httpTimeout);
        // The write uses the response by reference until it completes, so the handler holds a
        // shared pointer to it.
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
        // Gives the peer two seconds to finish the TLS close. The socket is closed whatever the
        // result, so a silent peer cannot hold the session longer.
        beast::get_lowest_layer(_stream).expires_after(std::chrono::seconds(2));
        _stream.async_shutdown([self = shared_from_this()](beast::error_code) {
            beast::error_code ignored;
            beast::get_lowest_layer(self->_stream).socket().close(ignored);
        });
    }

    // Closes nothing itself: with no new operation started, the last shared pointer goes and the
    // destructor releases the socket and the tracking entry.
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
    RateLimiter _limiter;
    asio::steady_timer _slowTimer;
};

} // namespace

// The lambda holds the session until Run has given the handshake handler a pointer of its own.
void StartHttpsSession(std::shared_ptr<TlsServer::Impl> server, tcp::socket socket) {
    auto session = std::make_shared<HttpsSession>(std::move(server), std::move(socket));
    asio::dispatch(session->Executor(), [session] { session->Run(); });
}

} // namespace cardroom::server::net
