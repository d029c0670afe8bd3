/*
 * Runs the transport against a local TLS server and checks HTTP requests, WebSocket connections,
 * delayed tasks and the parsing of addresses. HTTP completions are queued on the fixture's
 * dispatcher, and Request drains it until the completion has run, so results arrive on the test's
 * own thread. WebSocket events go straight to a RecordingHandler instead, which the test polls
 * under a mutex. Only Request builds a transport on demand, so a test that goes to the WebSocket
 * side directly has to call MakeTransport first.
 */
#include "TestPki.h"
#include "TlsTestServer.h"

#include "engine/transport/Transport.h"
#include "engine/transport/Url.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace cardroom::engine::transport {
namespace {

using namespace std::chrono_literals;
using tests::TlsTestServer;

// Constructed on the first call and then shared by every test in the process. The CA file given to
// the transport and the certificates given to the servers come from this one object, which is why
// the "server" certificate verifies.
tests::TestPki& Pki() {
    static tests::TestPki pki;
    return pki;
}

// A transport whose completions land on a dispatcher that the test drains, with short time-outs.
class TransportFixture : public ::testing::Test {
protected:
    // A test that needs other time-outs has to call this before its first Request, which otherwise
    // settles on the 2 s defaults. Calling it again replaces the transport the fixture holds.
    void MakeTransport(std::chrono::milliseconds requestTimeout = 2000ms,
                       std::chrono::milliseconds connectTimeout = 2000ms) {
        platform::TransportSettings settings;
        settings.caFile = Pki().CaFile();
        settings.connectTimeout = connectTimeout;
        settings.requestTimeout = requestTimeout;
        transport = std::make_unique<Transport>(settings, dispatcher);
    }

    // Sends and drains the dispatcher until the completion arrives (or a generous deadline passes).
    platform::HttpResponse Request(const std::string& url, std::string body = "{}",
                                   std::vector<std::pair<std::string, std::string>> headers = {}) {
        // Keeps a transport the test has already set up, so several requests in one test share the
        // same time-outs.
        if (!transport) {
            MakeTransport();
        }
        std::optional<platform::HttpResponse> result;
        bool onMainThread = false;
        platform::HttpRequest request;
        request.url = url;
        request.body = std::move(body);
        request.headers = std::move(headers);
        // The completion writes to locals of this function by reference. It runs inside Drain on
        // this same thread, so they need no lock.
        transport->Http()->Send(std::move(request), [&](const platform::HttpResponse& response) {
            onMainThread = dispatcher.IsMainThread();
            result = response;
        });
        // The 20 s limit lies far above the transport's own 2 s time-outs. A time-out therefore
        // comes back as a normal completion with a reason, and only a completion that never
        // arrives runs into this limit.
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!result && std::chrono::steady_clock::now() < deadline) {
            dispatcher.WaitForWork(50ms);
            dispatcher.Drain();
        }
        // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions that
        // return void. On a missing completion the caller gets a default response and its own
        // checks still run.
        EXPECT_TRUE(result.has_value()) << "no completion for " << url;
        EXPECT_TRUE(onMainThread);
        return result.value_or(platform::HttpResponse{});
    }

    // The host changes only the name that is dialled and verified; the server listens on the
    // loopback address either way. The port differs from server to server, so the address has to
    // be built for each one.
    static std::string At(const TlsTestServer& server, const std::string& host = "127.0.0.1") {
        return "https://" + host + ":" + std::to_string(server.Port()) + "/api/auth/fb";
    }

    // Declared before the transport so that it is destroyed after it: the transport is built on
    // this dispatcher and must not outlive it.
    MainThreadDispatcher dispatcher;
    std::unique_ptr<Transport> transport;
};

TEST_F(TransportFixture, PostsHeadersAndBodyAndDeliversStatusReasonAndBodyOnTheMainThread) {
    // The server writes this text as it stands, so Content-Length has to match by hand:
    // {"ok":true} is 11 bytes.
    TlsTestServer server(
        Pki().Certificate("server"), Pki().Key("server"), TlsTestServer::Mode::Answer,
        "HTTP/1.1 201 Made It\r\nContent-Length: 11\r\nConnection: close\r\n\r\n{\"ok\":true}");

    auto response = Request(At(server), R"({"name":"Ivan Petrovič"})",
                            {{"Content-type", "application/json"}, {"Secret", "one"}, {"Secret", "two"}});

    EXPECT_TRUE(response.hasResponse);
    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.reason, "Made It");
    EXPECT_EQ(response.body, R"({"ok":true})");
    auto request = server.LastRequest();
    // rfind with position 0 can match only at the very start, so this is a "starts with" check on
    // the request line.
    EXPECT_EQ(request.rfind("POST /api/auth/fb HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("Content-type: application/json\r\n"), std::string::npos);
    EXPECT_NE(request.find("Secret: two\r\n"), std::string::npos);
    EXPECT_EQ(request.find("Secret: one"), std::string::npos) << "a header set twice keeps its last value";
    EXPECT_NE(request.find("\r\n\r\n{\"name\":\"Ivan Petrovič\"}"), std::string::npos)
        << "the body goes byte for byte";
}

TEST_F(TransportFixture, ANotModifiedAnswerIsAnAnswerWithAnEmptyBody) {
    // The answer carries no Content-Length. HTTP defines a 304 as having no body, so the client
    // has to finish at the end of the head, and the result still counts as a response.
    TlsTestServer server(Pki().Certificate("server"), Pki().Key("server"), TlsTestServer::Mode::Answer,
                         "HTTP/1.1 304 Not Modified\r\nConnection: close\r\n\r\n");
    auto response = Request(At(server));
    EXPECT_TRUE(response.hasResponse);
    EXPECT_EQ(response.statusCode, 304);
    EXPECT_EQ(response.body, "");
}

TEST_F(TransportFixture, VerifiesTheCertificateChainAndTheNameOfTheHost) {
    struct Case {
        const char* name;
        const char* certificate;
        const char* host;
        bool accepted;
    };
    // "other-host" is signed by the trusted CA, so only the check of the name can refuse it, while
    // "rogue" fails on the chain. The "server" certificate has to be valid for both the IP address
    // and localhost.
    const Case cases[] = {
        {"trusted, by IP address", "server", "127.0.0.1", true},
        {"trusted, by host name (with SNI)", "server", "localhost", true},
        {"certificate of a CA nobody trusts", "rogue", "127.0.0.1", false},
        {"trusted CA, but issued for another host", "other-host", "localhost", false},
        {"trusted CA, another host, reached by IP", "other-host", "127.0.0.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A server's certificate is fixed when it is constructed, so each row starts its own. The
        // transport made by the first Request serves all the rows.
        TlsTestServer server(Pki().Certificate(c.certificate), Pki().Key(c.certificate),
                             TlsTestServer::Mode::Answer, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
        auto response = Request(At(server, c.host));
        EXPECT_EQ(response.hasResponse, c.accepted) << response.reason;
        if (!c.accepted) {
            EXPECT_EQ(response.statusCode, 0);
            EXPECT_NE(response.reason.find("TLS handshake"), std::string::npos) << response.reason;
        }
    }
}

TEST_F(TransportFixture, ARequestThatEndsWithoutAnAnswerFailsWithStatusZeroAndAReason) {
    struct Case {
        const char* name;
        TlsTestServer::Mode mode;
        const char* reasonPart;
    };
    // With NoAnswer the connection is complete, so the request limit is the one that runs out.
    // With NoTlsHandshake TCP is accepted but TLS never finishes, so the wait ends while still
    // connecting.
    const Case cases[] = {
        {"the server never answers: request time-out", TlsTestServer::Mode::NoAnswer, "request: timed out"},
        {"the server closes after reading", TlsTestServer::Mode::CloseWithoutAnswer, "read"},
        {"the server never starts TLS: connect time-out", TlsTestServer::Mode::NoTlsHandshake, "timed out"},
    };
    // Both limits are cut to 400 ms so that the rows that wait for a time-out stay short.
    MakeTransport(400ms, 400ms);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TlsTestServer server(Pki().Certificate("server"), Pki().Key("server"), c.mode);
        auto response = Request(At(server));
        EXPECT_FALSE(response.hasResponse);
        EXPECT_EQ(response.statusCode, 0);
        EXPECT_NE(response.reason.find(c.reasonPart), std::string::npos) << response.reason;
    }
}

TEST_F(TransportFixture, RefusedConnectionsAndBadAddressesFailWithStatusZero) {
    unsigned short closedPort;
    {
        // The server lives only in this block. Once it is destroyed its port number remains, with
        // no listener of this test behind it, so connecting should be refused.
        TlsTestServer server(Pki().Certificate("server"), Pki().Key("server"), TlsTestServer::Mode::Answer);
        closedPort = server.Port();
    }
    auto refused = Request("https://127.0.0.1:" + std::to_string(closedPort) + "/api");
    EXPECT_EQ(refused.statusCode, 0);
    EXPECT_NE(refused.reason.find("connect"), std::string::npos) << refused.reason;

    // The reason has to mention https, which shows that the address is turned down for its scheme
    // and not because nothing answers on the port.
    auto plain = Request("http://127.0.0.1:1/api");
    EXPECT_EQ(plain.statusCode, 0);
    EXPECT_NE(plain.reason.find("https"), std::string::npos) << plain.reason;
}

// Collects a connection's events from the transport thread.
class RecordingHandler : public platform::IWebSocketHandler {
public:
    void OnOpen() override {
        std::lock_guard lock(mutex);
        opened = true;
    }
    void OnMessage(const std::string& text) override {
        std::lock_guard lock(mutex);
        messages.push_back(text);
    }
    void OnClosed(int code, const std::string& reason) override {
        // Code, reason and flag change under one lock, so a waiter that sees closed also sees the
        // values that came with it.
        std::lock_guard lock(mutex);
        closeCode = code;
        closeReason = reason;
        closed = true;
    }

    // Polls every 5 ms for up to 10 s and returns false when time runs out. The predicate runs
    // with the mutex held, so it can read the fields directly but must not lock the mutex again.
    // The lock is released before each sleep, or the events could not be recorded.
    template <class Predicate> bool WaitFor(Predicate predicate) {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard lock(mutex);
                if (predicate()) {
                    return true;
                }
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    std::mutex mutex;
    bool opened = false;
    bool closed = false;
    // Starts at -1 so that the 0 expected for a failed connection proves that OnClosed has run.
    int closeCode = -1;
    std::string closeReason;
    std::vector<std::string> messages;
};

TEST_F(TransportFixture, AWebSocketExchangesTextInOrderAndReportsTheServersCloseCode) {
    MakeTransport();
    TlsTestServer server(Pki().Certificate("server"), Pki().Key("server"),
                         TlsTestServer::Mode::WebSocketEcho);
    auto handler = std::make_shared<RecordingHandler>();
    auto connection = transport->WebSockets()->Connect(
        "wss://localhost:" + std::to_string(server.Port()) + "/socket/socketcluster/?token=", handler);
    connection->Send("first"); // queued until the upgrade is done
    connection->Send("second");
    ASSERT_TRUE(handler->WaitFor([&] { return handler->messages.size() == 2; }));
    EXPECT_TRUE(handler->opened);
    EXPECT_EQ(handler->messages, (std::vector<std::string>{"first", "second"}));

    // The echo server answers this word by closing with 4001, a code from the range that WebSocket
    // leaves to applications.
    connection->Send("bye");
    ASSERT_TRUE(handler->WaitFor([&] { return handler->closed; }));
    EXPECT_EQ(handler->closeCode, 4001);
    EXPECT_EQ(handler->closeReason, "bye now");
}

TEST_F(TransportFixture, AWebSocketToAnUntrustedServerNeverOpens) {
    MakeTransport();
    TlsTestServer server(Pki().Certificate("rogue"), Pki().Key("rogue"), TlsTestServer::Mode::WebSocketEcho);
    auto handler = std::make_shared<RecordingHandler>();
    auto connection =
        transport->WebSockets()->Connect("wss://127.0.0.1:" + std::to_string(server.Port()) + "/", handler);
    // A failed handshake is reported through OnClosed alone, with code 0 and the cause as the
    // reason, so waiting for closed is enough.
    ASSERT_TRUE(handler->WaitFor([&] { return handler->closed; }));
    EXPECT_FALSE(handler->opened);
    EXPECT_EQ(handler->closeCode, 0);
    EXPECT_NE(handler->closeReason.find("TLS handshake"), std::string::npos) << handler->closeReason;
}

TEST_F(TransportFixture, DelayedTasksRunOnTheTransportThreadAndStopWithIt) {
    MakeTransport();
    auto webSockets = transport->WebSockets();
    std::atomic<bool> ranOnTransportThread{false};
    std::atomic<bool> ran{false};
    webSockets->PostDelayed(20ms, [&]() {
        // Stored before ran, so once the loop below sees ran as true this result is already in
        // place.
        ranOnTransportThread = webSockets->IsTransportThread();
        ran = true;
    });
    EXPECT_FALSE(webSockets->IsTransportThread());
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!ran && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(ranOnTransportThread);

    std::atomic<bool> late{false};
    // Sixty seconds is far longer than the test runs, so late could turn true only if shutting
    // down ran the pending tasks instead of dropping them.
    webSockets->PostDelayed(60s, [&]() { late = true; });
    transport.reset(); // returns at once: the pending timer is cancelled
    EXPECT_FALSE(late);
}

TEST(Url, SplitsSecureAddressesAndRefusesOthers) {
    auto url = Url::Parse("wss://127.0.0.1:8443/socket/socketcluster/?token=abc");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->host, "127.0.0.1");
    EXPECT_EQ(url->port, "8443");
    EXPECT_EQ(url->target, "/socket/socketcluster/?token=abc");
    EXPECT_EQ(url->HostHeader(), "127.0.0.1:8443");

    auto plain = Url::Parse("https://game.example/api");
    ASSERT_TRUE(plain);
    // A missing port is filled in as 443, and HostHeader leaves that default out, whereas 8443
    // above stays in the header.
    EXPECT_EQ(plain->port, "443");
    EXPECT_EQ(plain->HostHeader(), "game.example");

    auto v6 = Url::Parse("https://[::1]:9000");
    ASSERT_TRUE(v6);
    // The brackets around an IPv6 address are stripped from the host, and a missing path becomes
    // "/".
    EXPECT_EQ(v6->host, "::1");
    EXPECT_EQ(v6->target, "/");
    EXPECT_TRUE(IsIpLiteral(v6->host));
    EXPECT_FALSE(IsIpLiteral("localhost"));

    // In order: two schemes without TLS, an empty host, port 0, a port above 65535, user
    // information before the host, and no scheme at all.
    for (const char* bad :
         {"http://a/b", "ws://a/b", "https://", "https://a:0/", "https://a:99999/", "https://u@a/", "a/b"}) {
        EXPECT_FALSE(Url::Parse(bad)) << bad;
    }
}

} // namespace
} // namespace cardroom::engine::transport
