#include "support/server/TlsTestClient.h"
#include "engine/log/Log.h"
#include "support/server/InProcessServerFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <random>
#include <thread>

namespace cardroom::tests {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
namespace net = server::net;
namespace security = server::security;

constexpr std::size_t kOutboxBytes = 256 * 1024;

// Our TLS server in this process with a small outbox, so that a socket that is not read overflows it soon
// after the kernel's buffers are full.
class SocketOutboxTest : public InProcessServerFixture {
protected:
    void SetUp() override {
        net::TlsServerOptions options;
        options.maxOutboxBytes = kOutboxBytes;
        options.handshakeTimeout = 1s;
        options.pingInterval = 60s; // no pings: the sockets see only what the test sends
        options.pingTimeout = 120s;
        StartServer(options);
    }

    // Runs `task` on the server's thread and waits for its result.
    template <typename Task> auto OnLoop(Task task) {
        std::packaged_task<decltype(task())()> packaged(std::move(task));
        auto result = packaged.get_future();
        loop.Post([&packaged] { packaged(); });
        return result.get();
    }

    // A socket of `user`, handshaken and subscribed to its user channel.
    std::unique_ptr<TestSocket> OpenSubscribedSocket(const std::string& user) {
        auto socket = std::make_unique<TestSocket>(TlsPeer{server->Port(), caFile});
        EXPECT_EQ(socket->Connect("/socket/socketcluster/?token=" + jwt.Sign(user, 1h)), 101);
        socket->Handshake();
        socket->SendFrame(
            {{"event", "#subscribe"}, {"data", {{"channel", "user_" + user + "_client"}}}, {"cid", 2}});
        std::optional<json> ack;
        while ((ack = socket->ReceiveFrame()) && ack->value("rid", 0) != 2) {
        }
        EXPECT_TRUE(ack && !ack->contains("error")) << user;
        return socket;
    }
};

TEST_F(SocketOutboxTest, ASocketThatIsNotReadIsClosedOnceItsOutboxIsFullAndTheOthersStayServed) {
    engine::LogCapture log;
    auto stuck = OpenSubscribedSocket("u1");
    auto reading = OpenSubscribedSocket("u2");
    ASSERT_EQ(OnLoop([this] { return server->OpenConnectionCount(); }), 2u);

    // Given a user whose socket is never read, when the game keeps publishing to it (in batches well below
    // the limit, so that the server writes between them), then the server ends that socket.
    const std::string payload(16 * 1024, 'x');
    bool ended = false;
    for (int batch = 0; batch < 4000 && !ended; ++batch) {
        ended = OnLoop([&] {
            if (!hub.IsUserConnected("u1")) {
                return true;
            }
            for (int i = 0; i < 8; ++i) {
                hub.SendToUser("u1", {{"event", 99}, {"payload", payload}});
            }
            return false;
        });
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(ended) << "the socket stayed open with a full outbox";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (OnLoop([this] { return server->OpenConnectionCount(); }) != 1 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(OnLoop([this] { return server->OpenConnectionCount(); }), 1u) << "the stuck socket is ended";

    std::size_t warnings = 0;
    for (const auto& line : log.Lines()) {
        warnings += line.text.find("u1 does not read its socket") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u);

    // The stuck client, reading at last, finds what was in flight and then the end (the close frame, 1008,
    // only when it got out before the deadline).
    const auto code = stuck->WaitForClose(10s);
    EXPECT_TRUE(stuck->IsClosed());
    EXPECT_TRUE(!code || *code == 1008) << *code;

    // The other socket is served as before.
    loop.Post([this] { hub.SendToUser("u2", {{"event", 14}}); });
    const auto frame = reading->ReceiveFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ((*frame)["data"]["data"]["event"], 14);
    EXPECT_FALSE(reading->IsClosed());
}

} // namespace
} // namespace cardroom::tests
