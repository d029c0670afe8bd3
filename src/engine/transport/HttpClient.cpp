// HTTPS requests with Boost.Beast: one session object per request, one handler per asynchronous step.
#include "engine/transport/TransportContext.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/version.hpp>

#include "engine/log/Log.h"

namespace cardroom::engine::transport::detail {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// 32 MiB, or 33,554,432 bytes. A longer response body makes the read fail, and the request then
// ends through Fail. Beast's own default for responses is smaller, so it has to be set.
constexpr std::uint64_t BodyLimit = 32u * 1024u * 1024u;

// Runs one request through resolve, connect, handshake, write and read, each handler starting the
// next step. The handlers hold the shared pointers that keep the session alive, as the context
// registers it only weakly; when no operation is pending the session is destroyed. Its members
// need no lock because the handlers run on the transport thread.
class HttpSession : public Abortable, public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(TransportContext& context, Url url, platform::HttpRequest request,
                platform::IHttpClient::Completion completion)
        : _context(context), _resolver(context.io), _stream(context.io, context.ssl), _url(std::move(url)),
          _completion(std::move(completion)) {
        _request.version(11);
        // The method string set next replaces this verb, so "DELETE" goes out as DELETE and not as
        // POST.
        _request.method(request.method == "GET" ? http::verb::get : http::verb::post);
        _request.method_string(request.method);
        _request.target(_url.target);
        _request.set(http::field::host, _url.HostHeader());
        _request.set(http::field::user_agent, "Cardroom");
        _request.set(http::field::connection, "close");
        // Applied after the defaults, and set() replaces a field of the same name, so a caller's
        // User-Agent wins over the one above.
        for (auto& [name, value] : request.headers) {
            _request.set(name, value);
        }
        _request.body() = std::move(request.body);
        // Derives Content-Length from the body, so it must follow the body's assignment: a 12-byte
        // body gives 12.
        _request.prepare_payload();
        _parser.body_limit(BodyLimit);
    }

    // Separate from the constructor because shared_from_this() works only once a shared_ptr owns
    // the session. Must run on the transport thread, as Register requires.
    void Start() {
        if (!_context.Register(shared_from_this())) {
            return Fail("transport stopped");
        }
        PrepareTls(_stream.native_handle(), _url.host);
        // The deadline covers resolving, connecting and the TLS handshake together.
        beast::get_lowest_layer(_stream).expires_after(_context.settings.connectTimeout);
        // TimedOut needs its own copy of the deadline to tell an expired wait from an early abort.
        _connectDeadline = std::chrono::steady_clock::now() + _context.settings.connectTimeout;
        _resolver.async_resolve(_url.host, _url.port,
                                beast::bind_front_handler(&HttpSession::OnResolve, shared_from_this()));
        // Creating the timer after starting the resolve is fine: Asio does not call a handler from
        // inside the starting call, so OnResolve finds the timer set.
        _resolveTimer = std::make_unique<asio::steady_timer>(_context.io, _context.settings.connectTimeout);
        _resolveTimer->async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) {
                self->_resolver.cancel(); // name resolution has no deadline of its own
            }
        });
    }

    // Does not report anything itself: the pending step's handler runs with an error and calls
    // Fail. The resolve timer needs no cancel here, since OnResolve does that.
    void Abort() override {
        _resolver.cancel();
        beast::get_lowest_layer(_stream).close();
    }

private:
    void OnResolve(beast::error_code ec, tcp::resolver::results_type results) {
        _resolveTimer->cancel();
        if (ec) {
            // The timer's cancel of the resolver arrives as operation_aborted, hence the timeout
            // text.
            return Fail(ec == asio::error::operation_aborted ? "resolve: timed out"
                                                             : Describe("resolve", ec));
        }
        // Tries the resolved endpoints in turn until one accepts, all within the one connect
        // deadline.
        beast::get_lowest_layer(_stream).async_connect(
            results, beast::bind_front_handler(&HttpSession::OnConnect, shared_from_this()));
    }

    void OnConnect(beast::error_code ec, tcp::endpoint) {
        if (ec) {
            return Fail(TimedOut(ec) ? "connect: timed out" : Describe("connect", ec));
        }
        _stream.async_handshake(asio::ssl::stream_base::client,
                                beast::bind_front_handler(&HttpSession::OnHandshake, shared_from_this()));
    }

    void OnHandshake(beast::error_code ec) {
        if (ec) {
            return Fail(TimedOut(ec) ? "TLS handshake: timed out"
                                     : DescribeTlsFailure(_stream.native_handle(), ec));
        }
        // Replaces the connect deadline with one that writing and reading share, as OnWrite does
        // not renew it: with 30 seconds, a write that takes 10 leaves 20 for the answer.
        beast::get_lowest_layer(_stream).expires_after(_context.settings.requestTimeout);
        http::async_write(_stream, _request,
                          beast::bind_front_handler(&HttpSession::OnWrite, shared_from_this()));
    }

    void OnWrite(beast::error_code ec, std::size_t) {
        if (ec) {
            return Fail(TimedOut(ec) ? "request: timed out" : Describe("write", ec));
        }
        http::async_read(_stream, _buffer, _parser,
                         beast::bind_front_handler(&HttpSession::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, std::size_t) {
        if (ec) {
            return Fail(TimedOut(ec) ? "request: timed out" : Describe("read", ec));
        }
        auto& message = _parser.get();
        platform::HttpResponse response;
        // Set for whatever status the server sends, so a 404 is still a response; Fail does not
        // set it, which lets callers tell the two apart.
        response.hasResponse = true;
        response.statusCode = static_cast<int>(message.result_int());
        response.reason = std::string(message.reason());
        response.body = std::move(message.body());
        // Reported before the TLS shutdown so the caller does not wait for the peer's close, which
        // gets at most two seconds.
        Complete(std::move(response));
        // The answer is complete; a peer that cuts the TLS close short is normal and ignored.
        beast::get_lowest_layer(_stream).expires_after(std::chrono::seconds(2));
        _stream.async_shutdown([self = shared_from_this()](beast::error_code) {
            beast::get_lowest_layer(self->_stream).close();
        });
    }

    // An aborted operation counts as a timeout only once the connect deadline has passed. With a
    // 10-second limit, a connect aborted after 3 seconds is described by its own error instead.
    bool TimedOut(const beast::error_code& ec) const {
        return ec == beast::error::timeout ||
               (ec == asio::error::operation_aborted && std::chrono::steady_clock::now() >= _connectDeadline);
    }

    void Fail(std::string reason) {
        platform::HttpResponse response;
        response.reason = std::move(reason);
        Complete(std::move(response));
        beast::get_lowest_layer(_stream).close();
    }

    // Reports at most once; later calls return early, as does a request sent without a completion.
    // The callback runs through the dispatcher, not on the transport thread.
    void Complete(platform::HttpResponse response) {
        if (!_completion) {
            return;
        }
        _context.dispatcher->Post([completion = std::move(_completion), response = std::move(response)]() {
            completion(response);
        });
        // A moved-from callable is not guaranteed to be empty, so it is cleared for the check
        // above to hold.
        _completion = nullptr;
    }

    TransportContext& _context;
    tcp::resolver _resolver;
    beast::ssl_stream<beast::tcp_stream> _stream;
    Url _url;
    http::request<http::string_body> _request;
    beast::flat_buffer _buffer;
    http::response_parser<http::string_body> _parser;
    platform::IHttpClient::Completion _completion;
    std::unique_ptr<asio::steady_timer> _resolveTimer;
    std::chrono::steady_clock::time_point _connectDeadline{};
};

class BeastHttpClient : public platform::IHttpClient {
public:
    explicit BeastHttpClient(std::shared_ptr<TransportContext> context) : _context(std::move(context)) {}

    void Send(platform::HttpRequest request, Completion completion) override {
        std::string error;
        auto url = Url::Parse(request.url, &error);
        if (!url) {
            // Even a bad address is reported through the dispatcher, so the completion is not
            // called from inside Send.
            platform::HttpResponse response;
            response.reason = "bad address: " + error;
            _context->dispatcher->Post([completion = std::move(completion), response]() {
                if (completion) {
                    completion(response);
                }
            });
            return;
        }
        // A plain pointer, because a shared_ptr held by a handler in the context's own queue would
        // make the context keep itself alive.
        auto* context = _context.get();
        asio::post(context->io, [context, url = std::move(*url), request = std::move(request),
                                 completion = std::move(completion)]() mutable {
            std::make_shared<HttpSession>(*context, std::move(url), std::move(request), std::move(completion))
                ->Start();
        });
    }

private:
    // Shared so that a client held longer than the Transport still has a valid io_context to post
    // to.
    std::shared_ptr<TransportContext> _context;
};

} // namespace

std::shared_ptr<platform::IHttpClient> MakeHttpClient(std::shared_ptr<TransportContext> context) {
    return std::make_shared<BeastHttpClient>(std::move(context));
}

} // namespace cardroom::engine::transport::detail
