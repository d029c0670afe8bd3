/*
 * Checks the server's HTTPS and websocket protocol from outside: TLS, token checks on the upgrade,
 * the handshake, channel permissions, size and rate limits, close codes, shutdown and file
 * permissions. Each test has its own server process and data directory, and the fixture writes the
 * token secret there before the start, so the server accepts tokens signed in the test. Tests
 * under ServerProtocolTest run without extra arguments, while those under ServerProtocolTimingTest
 * start the server themselves with the limits they need.
 */
#include "server/security/JwtIssuer.h"
#include "server/security/SecretStore.h"
#include "support/server/ServerProcess.h"
#include "support/server/TlsTestClient.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <thread>

namespace cardroom::tests {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using server::security::JwtIssuer;
using server::security::TokenAudience;

const std::string kSecret(64, 'k');

// The real server, with a token secret the test knows so that it can sign session tokens itself.
class ServerProtocolTest : public ::testing::Test {
protected:
    void StartServer(const std::vector<std::string>& arguments = {}) {
        server::security::WriteFileAtomically(server.DataDirectory() / "jwt-secret", kSecret, 0600);
        ASSERT_TRUE(server.Start(arguments)) << server.Log();
    }
    void SetUp() override { StartServer(); }

    TlsPeer Peer(std::string host = "127.0.0.1") const {
        return TlsPeer{server.Port(), server.DataDirectory() / "ca.pem", std::move(host)};
    }
    std::string SocketTarget(const std::string& user) const {
        return "/socket/socketcluster/?token=" + jwt.Sign(user, 1h);
    }
    std::unique_ptr<TestSocket> OpenSocket(const std::string& user) {
        auto socket = std::make_unique<TestSocket>(Peer());
        EXPECT_EQ(socket->Connect(SocketTarget(user)), 101);
        return socket;
    }

    ServerProcess server;
    JwtIssuer jwt{kSecret};
};

// The server restarts with other settings (same data directory, same certificates).
class ServerProtocolTimingTest : public ServerProtocolTest {
protected:
    // Left empty so that StartServer is called once, by the test, with its own limits.
    void SetUp() override {}
};

// Status 404 for an unknown path shows that the connection was made and the HTTP request answered
// under both names.
TEST_F(ServerProtocolTest, HttpsUsesTheLocalCaForLoopbackNamesAndTls12OrNewer) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        const auto answer = HttpsPost(Peer(host), "/api/nothing", "{}");
        EXPECT_EQ(answer.status, 404) << host << ": " << answer.error;
    }
    EXPECT_FALSE(HandshakesWithTls11(Peer()));
}

TEST_F(ServerProtocolTest, AnUpgradeNeedsAValidSessionTokenInTheQuery) {
    // The expired token was issued two hours ago for one hour, so it ran out an hour ago. The
    // socket token is signed with the right secret but for the other audience. The other path
    // carries a valid session token, so its 404 comes from the path and not from the token.
    const struct {
        const char* name;
        std::string target;
        int status;
    } cases[] = {
        {"no token", "/socket/socketcluster/", 401},
        {"an empty token", "/socket/socketcluster/?token=", 401},
        {"a forged token", "/socket/socketcluster/?token=a.b.c", 401},
        {"an expired token",
         "/socket/socketcluster/?token=" +
             jwt.SignAt("u1", JwtIssuer::Clock::now() - 2h, 1h, TokenAudience::Session),
         401},
        {"a socket token", "/socket/socketcluster/?token=" + jwt.Sign("u1", 1h, TokenAudience::Socket), 401},
        {"another path", "/socket/other/?token=" + jwt.Sign("u1", 1h), 404},
        {"a valid session token", SocketTarget("u1"), 101}, // 101 Switching Protocols
    };
    for (const auto& c : cases) {
        const auto answer =
            HttpsExchange(Peer(), "GET " + c.target +
                                      " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\n"
                                      "Upgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.error;
    }
}

TEST_F(ServerProtocolTest, AnythingButAHandshakeFirstClosesTheSocket) {
    const struct {
        const char* name;
        std::string frame;
        int code;
    } cases[] = {
        {"a subscription", R"({"event":"#subscribe","data":{"channel":"user_u1_client"},"cid":1})", 4009},
        {"a handshake without cid", R"({"event":"#handshake","data":{"authToken":null}})", 4008},
    };
    for (const auto& c : cases) {
        // Each case needs a socket of its own, because the server closes it after the first frame.
        auto socket = OpenSocket("u1");
        socket->Send(c.frame);
        EXPECT_EQ(socket->WaitForClose(5s), c.code) << c.name;
    }
}

TEST_F(ServerProtocolTest, ASocketIsBoundToItsUserAndRefusalsKeepItOpen) {
    auto socket = OpenSocket("u1");
    // Three frames must follow in this order: the acknowledgement, then #setAuthToken, then
    // listen. The acknowledgement says false because the handshake carried no token; the token
    // sent next is checked for the Socket audience and for the user of the upgrade.
    socket->SendFrame(json{{"event", "#handshake"}, {"data", {{"authToken", nullptr}}}, {"cid", 1}});
    const auto answer = socket->ReceiveFrame();
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["rid"], 1);
    EXPECT_EQ((*answer)["data"]["isAuthenticated"], false);
    EXPECT_GT((*answer)["data"]["pingTimeout"].get<int>(), 0);
    const auto setToken = socket->ReceiveFrame();
    ASSERT_TRUE(setToken);
    EXPECT_EQ((*setToken)["event"], "#setAuthToken");
    EXPECT_EQ(jwt.Verify((*setToken)["data"]["token"].get<std::string>(), TokenAudience::Socket).userId,
              "u1");
    EXPECT_EQ(socket->ReceiveFrame().value_or(json())["event"], "listen");

    // The payload counts as well as the channel: cid 5 publishes on the user's own channel but
    // names u2 inside the data and must be refused, while cid 8 uses the same channel without a
    // foreign userId and must pass.
    const struct {
        const char* name;
        json frame;
        bool refused;
    } exchanges[] = {
        {"own channel",
         {{"event", "#subscribe"}, {"data", {{"channel", "user_u1_client"}}}, {"cid", 2}},
         false},
        {"another user's channel",
         {{"event", "#subscribe"}, {"data", {{"channel", "user_u2_client"}}}, {"cid", 3}},
         true},
        {"a room not seated in",
         {{"event", "#subscribe"}, {"data", {{"channel", "room_r9_client"}}}, {"cid", 4}},
         true},
        {"another user's id",
         {{"event", "#publish"},
          {"data", {{"channel", "user_u1_server"}, {"data", {{"event", 1}, {"userId", "u2"}}}}},
          {"cid", 5}},
         true},
        {"another user's server channel",
         {{"event", "#publish"},
          {"data", {{"channel", "user_u2_server"}, {"data", {{"event", 0}}}}},
          {"cid", 6}},
         true},
        {"an unknown event", {{"event", "#whatever"}, {"data", {}}, {"cid", 7}}, true},
        {"own server channel",
         {{"event", "#publish"},
          {"data",
           {{"channel", "user_u1_server"}, {"data", {{"event", 0}, {"eventName", "userChannel.welcome"}}}}},
          {"cid", 8}},
         false},
    };
    // The exchanges share one socket, so an acknowledgement after a refused frame also shows that
    // the refusal did not close it.
    for (const auto& e : exchanges) {
        socket->SendFrame(e.frame);
        // Publications of the game (none here without a game answer) may come between; the ack names the cid.
        std::optional<json> ack;
        while ((ack = socket->ReceiveFrame()) && !ack->contains("rid")) {
        }
        ASSERT_TRUE(ack) << e.name;
        EXPECT_EQ((*ack)["rid"], e.frame["cid"]) << e.name;
        EXPECT_EQ(ack->contains("error"), e.refused) << e.name << ": " << ack->dump();
    }
    // No answer to the malformed frame is expected, so the next frame has to be the
    // acknowledgement of cid 9.
    socket->Send("this is not JSON");
    socket->Send(R"({"event":"#subscribe","data":{"channel":"user_u1_client"},"cid":9})");
    const auto stillOpen = socket->ReceiveFrame();
    ASSERT_TRUE(stillOpen) << "a malformed frame keeps the socket open";
    EXPECT_EQ((*stillOpen)["rid"], 9);
}

TEST_F(ServerProtocolTest, OversizedFramesAndBodiesAreRefused) {
    auto socket = OpenSocket("u1");
    socket->Handshake();
    socket->Send(std::string(100 * 1024, 'x'));
    // The server closes with 1009 at once; the close frame may be lost in the reset of the unread rest.
    const auto code = socket->WaitForClose(5s);
    EXPECT_TRUE(socket->IsClosed());
    EXPECT_TRUE(!code || *code == 1009) << *code;

    // The header announces 1,000,000 bytes but one is sent, so the 413 has to come from the
    // announced length; a server waiting for the body would not answer.
    const auto answer = HttpsExchange(Peer(), "POST /api/checkLevelUp HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                              "Content-Length: 1000000\r\n\r\n{");
    EXPECT_EQ(answer.status, 413) << answer.error;
}

TEST_F(ServerProtocolTimingTest, ASocketThatMissesItsPongIsClosedWith4001) {
    StartServer({"--ping-interval-ms", "200", "--ping-timeout-ms", "700"});
    auto silent = OpenSocket("u1");
    auto answering = OpenSocket("u2");
    // Set before the handshake, so that this socket leaves even the first ping unanswered.
    silent->answersPings = false;
    silent->Handshake();
    answering->Handshake();

    // The two sockets are read in turn, so that the answering one answers its pings while the silent one is
    // watched: a socket that is not read cannot answer anything.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!silent->IsClosed() && std::chrono::steady_clock::now() < deadline) {
        (void)answering->WaitForClose(50ms);
        (void)silent->WaitForClose(50ms);
    }
    EXPECT_TRUE(silent->IsClosed());
    EXPECT_EQ(silent->CloseCode(), 4001);
    // 1500 ms is more than twice the 700 ms timeout, so a socket whose answers did not count would
    // be closed within it.
    EXPECT_EQ(answering->WaitForClose(1500ms), std::nullopt) << "a socket that answers the pings stays";
    EXPECT_FALSE(answering->IsClosed());
}

TEST_F(ServerProtocolTimingTest, ASocketOrAConnectionSendingTooMuchIsSlowedThenClosedWhileACalmOneIsServed) {
    StartServer({"--max-socket-messages-per-second", "20", "--max-http-requests-per-second", "10",
                 "--rate-limit-grace-ms", "1000"});
    auto flooding = OpenSocket("u1");
    auto calm = OpenSocket("u2");
    flooding->Handshake();
    calm->Handshake();
    int cid = 10;
    // Both sockets draw their cid from one counter, and repeated subscriptions to the same channel
    // serve as plain traffic.
    const auto subscribe = [&cid](TestSocket& socket, const std::string& user) {
        socket.SendFrame(
            {{"event", "#subscribe"}, {"data", {{"channel", "user_" + user + "_client"}}}, {"cid", ++cid}});
    };

    // Sixty messages a second against a limit of twenty; the calm socket sends five. The loop ends as soon as
    // the flooding socket is closed; the bound is for a server slowed by a sanitizer on a busy host, where the
    // grace, the slowed reads and the close take several seconds more than in a plain build.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // A tick takes about 50 ms, two waits of 25 ms, which makes some 20 ticks a second: three
    // messages a tick give 60, and one message every fourth tick gives 5.
    for (int tick = 0; !flooding->IsClosed() && std::chrono::steady_clock::now() < deadline; ++tick) {
        for (int i = 0; i < 3; ++i) {
            subscribe(*flooding, "u1");
        }
        if (tick % 4 == 0) {
            subscribe(*calm, "u2");
        }
        (void)calm->WaitForClose(25ms);
        (void)flooding->WaitForClose(25ms);
    }
    EXPECT_EQ(flooding->CloseCode(), 1008);
    EXPECT_EQ(calm->WaitForClose(300ms), std::nullopt);
    calm->SendFrame({{"event", "#subscribe"}, {"data", {{"channel", "user_u2_client"}}}, {"cid", 999}});
    std::optional<json> ack;
    while ((ack = calm->ReceiveFrame()) && ack->value("rid", 0) != 999) {
    }
    EXPECT_TRUE(ack) << "the calm socket is still served";

    // Forty requests pipelined on one connection against ten a second: a second's worth at once, then
    // slowed ones, then a 429 and the end of the connection.
    std::string requests;
    for (int i = 0; i < 40; ++i) {
        requests += "POST /api/nothing HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                    "Content-Length: 2\r\n\r\n{}";
    }
    const auto answers = HttpsExchangeAll(Peer(), requests);
    // Stopping here on a short result also makes the calls to back() below valid.
    ASSERT_GT(answers.size(), 10u) << (answers.empty() ? "" : answers.back().error);
    EXPECT_LT(answers.size(), 40u);
    EXPECT_EQ(answers.back().status, 429);
    // Leaves out the last answer, which is the 429; the requests before it may be slowed but must
    // still be answered normally.
    for (std::size_t i = 0; i + 1 < answers.size(); ++i) {
        EXPECT_EQ(answers[i].status, 404) << i;
    }
    EXPECT_EQ(HttpsPost(Peer(), "/api/nothing", "{}").status, 404) << "a fresh connection is served";

    const auto log = server.Log();
    // The numbers in these texts are the limits passed to StartServer above, so the two have to
    // change together.
    for (const char* line : {"user u1 sends more than 20 messages a second; slowing its socket",
                             "user u1 kept sending more than 20 messages a second; closing its socket",
                             "sends more than 10 requests a second; slowing its connection",
                             "kept sending more than 10 requests a second; closing its connection"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(log.find("user u2 sends more"), std::string::npos);
}

TEST_F(ServerProtocolTimingTest, ASocketWithoutHandshakeIsClosedWith4005) {
    StartServer({"--handshake-timeout-ms", "300"});
    auto socket = OpenSocket("u1");
    // Handshake is not called, so the 300 ms run out and the server has to close the socket
    // itself.
    EXPECT_EQ(socket->WaitForClose(5s), 4005);
}

TEST_F(ServerProtocolTest, SigtermClosesTheSocketsAndEndsTheServerCleanly) {
    auto socket = OpenSocket("u1");
    socket->Handshake();
    // The client reads while the server stops, as a game client does, and answers the close.
    std::optional<int> code;
    // The socket is read on a second thread because Stop blocks this one until the process has
    // ended. code is read after the join, so the two threads do not touch it at the same time.
    std::thread reader([&] { code = socket->WaitForClose(5s); });

    // Stop returns 0 for an orderly exit; a server ended by the signal itself would give 128 + 15
    // = 143. EXPECT_ lets the test go on to the join, without which destroying the running thread
    // object would end the test program.
    EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Log();
    reader.join();
    EXPECT_EQ(code, 1001) << "going away";
    EXPECT_NE(server.Log().find("stopped"), std::string::npos);
}

TEST_F(ServerProtocolTest, SecretsAndKeysStayPrivateInTheDataDirectory) {
    const auto dir = server.DataDirectory();
    // The fixture wrote jwt-secret; the other three have to come from the server.
    for (const char* file : {"debug-secret", "jwt-secret", "ca-key.pem", "server-key.pem"}) {
        const auto permissions = std::filesystem::status(dir / file).permissions();
        using std::filesystem::perms;
        // Mode 0600 leaves no bits under this mask, while 0640 would leave group_read. A missing
        // file fails too, as its permissions are perms::unknown, which has these bits set.
        EXPECT_EQ(permissions & (perms::group_all | perms::others_all), perms::none) << file;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "ca.pem"));
    EXPECT_EQ(server.Log().find(kSecret), std::string::npos) << "the secret is never logged";
}

} // namespace
} // namespace cardroom::tests
