// WebSocket over TLS with Boost.Beast: one session per connection, one handler per asynchronous step, one
// write in flight with a queue behind it.
#include "engine/transport/TransportContext.h"

#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>

#include "engine/log/Log.h"

namespace cardroom::engine::transport::detail {

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// 4 MiB, or 4194304 bytes. A longer incoming message fails the read, which ends the session
// through OnStreamError.
constexpr std::size_t MessageLimit = 4u * 1024u * 1024u;

// The steps run in the order resolve, connect, TLS handshake, upgrade, then a read loop beside the
// write queue. Each pending operation holds a shared pointer to the session, so the session lives
// until its last handler has run, even if the caller drops the connection. Send and Close post
// their work to the io context instead of touching the queue and the flags on the caller's thread.
class WebSocketSession : public platform::IWebSocketConnection,
                         public Abortable,
                         public std::enable_shared_from_this<WebSocketSession> {
public:
    WebSocketSession(TransportContext& context, Url url, std::shared_ptr<platform::IWebSocketHandler> handler)
        : _context(context), _resolver(context.io), _ws(context.io, context.ssl), _resolveTimer(context.io),
          _url(std::move(url)), _handler(std::move(handler)) {}

    // Needs a session already owned by a shared_ptr, because shared_from_this is used at once. If
    // the context refuses the registration, the handler hears of it through Finish and no network
    // work begins.
    void Start() {
        if (!_context.Register(shared_from_this())) {
            return Finish(0, "transport stopped");
        }
        PrepareTls(_ws.next_layer().native_handle(), _url.host);
        // One deadline for the whole way to a finished TLS handshake: it is not restarted per
        // step, so time spent on resolving is taken from the connect and the handshake.
        beast::get_lowest_layer(_ws).expires_after(_context.settings.connectTimeout);
        _resolver.async_resolve(_url.host, _url.port,
                                beast::bind_front_handler(&WebSocketSession::OnResolve, shared_from_this()));
        // The stream's deadline covers only the stream's own operations, not the resolver, so the
        // lookup gets a timer of its own. When it expires, the cancelled lookup reaches OnResolve
        // as operation_aborted.
        _resolveTimer.expires_after(_context.settings.connectTimeout);
        _resolveTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
            // A cancelled timer also calls this handler, with an error; only a real expiry may
            // cancel the lookup.
            if (!ec) {
                self->_resolver.cancel();
            }
        });
    }

    void Send(std::string text) override {
        asio::post(_context.io, [self = shared_from_this(), text = std::move(text)]() mutable {
            // Text sent after a close was asked for, or after the end, is dropped silently. Text
            // sent before the upgrade is done waits in the queue, and OnHandshake starts writing
            // it.
            if (self->_finished || self->_closing) {
                return;
            }
            self->_outbox.push_back(std::move(text));
            if (self->_open) {
                self->WriteNext();
            }
        });
    }

    void Close() override {
        asio::post(_context.io, [self = shared_from_this()]() { self->CloseNow(); });
    }

    // Acts directly instead of posting. The cancelled operations still call their handlers with an
    // error later, but Finish has run by then, so their own reports are ignored.
    void Abort() override {
        _resolver.cancel();
        _resolveTimer.cancel();
        beast::get_lowest_layer(_ws).close();
        Finish(0, "transport stopped");
    }

private:
    void OnResolve(beast::error_code ec, tcp::resolver::results_type results) {
        _resolveTimer.cancel();
        if (ec) {
            return Finish(0, ec == asio::error::operation_aborted ? "resolve: aborted or timed out"
                                                                  : Describe("resolve", ec));
        }
        beast::get_lowest_layer(_ws).async_connect(
            results, beast::bind_front_handler(&WebSocketSession::OnConnect, shared_from_this()));
    }

    void OnConnect(beast::error_code ec, tcp::endpoint) {
        if (ec) {
            return Finish(0, Describe("connect", ec));
        }
        // Frames are small and latency-bound (a move waits for its confirmation): send them at once.
        beast::error_code noDelayError;
        // The error is collected and ignored: a connection without this option is slower, not
        // broken.
        beast::get_lowest_layer(_ws).socket().set_option(tcp::no_delay(true), noDelayError);
        _ws.next_layer().async_handshake(
            asio::ssl::stream_base::client,
            beast::bind_front_handler(&WebSocketSession::OnTlsHandshake, shared_from_this()));
    }

    void OnTlsHandshake(beast::error_code ec) {
        if (ec) {
            return Finish(0, DescribeTlsFailure(_ws.next_layer().native_handle(), ec));
        }
        // From here the websocket stream has its own timeout system; the TCP deadline would cut idle sockets.
        beast::get_lowest_layer(_ws).expires_never();
        // These options must be set before async_handshake: the timeout limits the upgrade itself,
        // and the decorator further down edits the upgrade request before it is sent.
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = _context.settings.connectTimeout;
        timeouts.idle_timeout = websocket::stream_base::none(); // liveness is the protocol's ping
        timeouts.keep_alive_pings = false;
        _ws.set_option(timeouts);
        _ws.read_message_max(MessageLimit);
        _ws.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
            request.set(beast::http::field::user_agent, "Cardroom");
        }));
        _ws.async_handshake(_url.HostHeader(), _url.target,
                            beast::bind_front_handler(&WebSocketSession::OnHandshake, shared_from_this()));
    }

    void OnHandshake(beast::error_code ec) {
        if (ec) {
            return Finish(0, Describe("WebSocket upgrade", ec));
        }
        if (_closing) {
            return CloseNow();
        }
        // The flag is set before OnOpen and the queue is flushed after it. A text sent from within
        // OnOpen is posted, so it goes out behind the texts queued while connecting.
        _open = true;
        if (_handler) {
            _handler->OnOpen();
        }
        if (!_outbox.empty()) {
            WriteNext();
        }
        Read();
    }

    // Completes on a whole message, not on a frame. Only OnRead starts the next read, so there is
    // one read at a time and messages reach the handler in order.
    void Read() {
        _ws.async_read(_buffer, beast::bind_front_handler(&WebSocketSession::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, std::size_t) {
        if (ec) {
            return OnStreamError(ec, "read");
        }
        auto text = beast::buffers_to_string(_buffer.data());
        // Without this the next message would be appended to the present one, as async_read adds
        // to what the buffer holds.
        _buffer.consume(_buffer.size());
        if (_handler && !_finished) {
            try {
                _handler->OnMessage(text);
            } catch (const std::exception& error) {
                // One bad message must not stop the reading of the next ones.
                Log::Error(std::string("WebSocket: a message handler failed: ") + error.what());
            }
        }
        if (!_finished) {
            Read();
        }
    }

    // May be called at any moment: it does nothing while a write is in flight, as the stream
    // allows only one at a time. The message stays at the front of the queue until OnWrite,
    // because asio::buffer only points at its characters; push_back on a deque does not move the
    // existing elements, so Send can add more meanwhile.
    void WriteNext() {
        if (_writing || _outbox.empty() || _finished) {
            return;
        }
        _writing = true;
        _ws.text(true);
        _ws.async_write(asio::buffer(_outbox.front()),
                        beast::bind_front_handler(&WebSocketSession::OnWrite, shared_from_this()));
    }

    void OnWrite(beast::error_code ec, std::size_t) {
        _writing = false;
        _outbox.pop_front();
        if (ec) {
            return OnStreamError(ec, "write");
        }
        // A close asked for during the write takes over here, and the rest of the queue is not
        // sent: with a, b and c queued and a in flight, a completes, the close frame follows, and
        // b and c are dropped.
        if (_closing) {
            return CloseNow();
        }
        WriteNext();
    }

    // Reached from Close and again from OnWrite when a write had to finish first. Setting _closing
    // stops Send from queueing more. Before the upgrade is done there is no WebSocket to close, so
    // the end is reported at once.
    void CloseNow() {
        if (_finished) {
            return;
        }
        _closing = true;
        if (!_open) {
            // Still connecting: end the attempt.
            _resolver.cancel();
            beast::get_lowest_layer(_ws).close();
            return Finish(1000, "closed by the client");
        }
        if (_writing || _closeSent) {
            return; // the close frame follows the write in flight
        }
        _closeSent = true;
        // The TCP deadline was turned off after the TLS handshake; it is set again to give the
        // close exchange two seconds. The completion ignores its error, so an answered close and a
        // timed-out one are both reported as 1000.
        beast::get_lowest_layer(_ws).expires_after(std::chrono::seconds(2));
        _ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
            beast::get_lowest_layer(self->_ws).close();
            self->Finish(1000, "closed by the client");
        });
    }

    // Turns a failed read or write into the final report. A close frame from the server passes on
    // its own code and text: 1001 without a text gives 1001 and "closed by the server". Other
    // failures close the socket and report code 0 with the step's name.
    void OnStreamError(const beast::error_code& ec, const char* step) {
        if (ec == websocket::error::closed) {
            auto reason = _ws.reason();
            return Finish(static_cast<int>(reason.code),
                          reason.reason.empty() ? std::string("closed by the server")
                                                : std::string(reason.reason.data(), reason.reason.size()));
        }
        if (_closing && ec == asio::error::operation_aborted) {
            return; // our own close is under way
        }
        beast::get_lowest_layer(_ws).close();
        Finish(0, Describe(step, ec));
    }

    // The single way out, with effect only the first time, so OnClosed is called at most once. The
    // handler is moved out before the call, which releases it afterwards and leaves nothing for
    // later steps to call.
    void Finish(int code, std::string reason) {
        if (_finished) {
            return;
        }
        _finished = true;
        _open = false;
        // A write in flight still reads the front message; it goes when that write completes.
        _outbox.erase(_writing && !_outbox.empty() ? _outbox.begin() + 1 : _outbox.begin(), _outbox.end());
        if (auto handler = std::move(_handler)) {
            handler->OnClosed(code, reason);
        }
    }

    // Held by reference, so the context must outlive the session.
    TransportContext& _context;
    tcp::resolver _resolver;
    // Three layers: WebSocket over TLS over TCP. next_layer is the TLS stream, and
    // get_lowest_layer the TCP stream with the deadline.
    websocket::stream<beast::ssl_stream<beast::tcp_stream>> _ws;
    asio::steady_timer _resolveTimer;
    Url _url;
    std::shared_ptr<platform::IWebSocketHandler> _handler;
    beast::flat_buffer _buffer;
    // While _writing is set, the front element belongs to the write in flight and must not be
    // moved or removed.
    std::deque<std::string> _outbox;
    bool _open = false;
    bool _writing = false;
    bool _closing = false;
    // Set once async_close has been started, so that a second Close does not start another.
    bool _closeSent = false;
    bool _finished = false;
};

// A timer that the transport's shutdown can cancel.
class DelayedTask : public Abortable, public std::enable_shared_from_this<DelayedTask> {
public:
    DelayedTask(asio::io_context& io, std::function<void()> task) : _timer(io), _task(std::move(task)) {}

    void Start(std::chrono::milliseconds delay) {
        _timer.expires_after(delay);
        _timer.async_wait([self = shared_from_this()](beast::error_code ec) {
            // Moved out even when the wait was cancelled, so whatever the task captured is
            // released as soon as this handler ends.
            auto task = std::move(self->_task);
            if (!ec && task) {
                task();
            }
        });
    }

    void Abort() override {
        _timer.cancel();
        // Cancelling is not enough if the timer has already expired and its handler is queued
        // without an error; the emptied task keeps that handler from running it.
        _task = nullptr;
    }

private:
    asio::steady_timer _timer;
    std::function<void()> _task;
};

class BeastWebSocketTransport : public platform::IWebSocketTransport {
public:
    explicit BeastWebSocketTransport(std::shared_ptr<TransportContext> context)
        : _context(std::move(context)) {}

    // Returns before any connecting is done; results arrive through the handler. A bad address is
    // reported by a posted task too, and the caller still gets a connection object, whose Send and
    // Close do nothing, instead of a null pointer.
    std::shared_ptr<platform::IWebSocketConnection>
    Connect(const std::string& url, std::shared_ptr<platform::IWebSocketHandler> handler) override {
        std::string error;
        auto parsed = Url::Parse(url, &error);
        if (!parsed) {
            Post([handler, error]() { handler->OnClosed(0, "bad address: " + error); });
            return std::make_shared<NullConnection>();
        }
        auto session = std::make_shared<WebSocketSession>(*_context, std::move(*parsed), std::move(handler));
        asio::post(_context->io, [session]() { session->Start(); });
        return session;
    }

    void Post(std::function<void()> task) override { asio::post(_context->io, std::move(task)); }

    // The delay counts from the moment the posted step runs, not from this call. If the context
    // refuses the registration, the task is dropped without being run.
    void PostDelayed(std::chrono::milliseconds delay, std::function<void()> task) override {
        auto* context = _context.get();
        asio::post(context->io, [context, delay, task = std::move(task)]() mutable {
            auto delayed = std::make_shared<DelayedTask>(context->io, std::move(task));
            if (context->Register(delayed)) {
                delayed->Start(delay);
            }
        });
    }

    bool IsTransportThread() const override { return _context->OnTransportThread(); }

private:
    class NullConnection : public platform::IWebSocketConnection {
    public:
        void Send(std::string) override {}
        void Close() override {}
    };

    std::shared_ptr<TransportContext> _context;
};

} // namespace

std::shared_ptr<platform::IWebSocketTransport>
MakeWebSocketTransport(std::shared_ptr<TransportContext> context) {
    return std::make_shared<BeastWebSocketTransport>(std::move(context));
}

} // namespace cardroom::engine::transport::detail
