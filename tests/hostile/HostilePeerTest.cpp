/*
 * Runs the client's network code against a node child process over TLS on the loopback address and
 * checks what it drops, refuses, subscribes and logs, and how long it waits to reconnect. A test
 * steers the peer with JSON command lines; the peer's reports gather in `lines` while the test
 * pumps the main loop. The peer's port is known only after its READY report, so the fixture waits
 * for that before any socket or service is built. To show that something did not happen, tests
 * send a later marker message, wait for it, and pump a little longer before counting.
 */
#include "interop/PeerLines.h"
#include "unit/engine/transport/TestPki.h"

#include "engine/log/Log.h"
#include "engine/transport/Transport.h"
#include "log/Lumbermill.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "net/RoomId.h"
#include "net/Websocket.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/JoinRoomBody.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace cardroom::net {
namespace {

using engine::json::Value;
using namespace std::chrono_literals;

using tests::PeerLine;

// Without the environment variable the path is relative to the working directory, which must then
// be the source root.
std::filesystem::path PeerDirectory() {
    const char* source = std::getenv("CARDROOM_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests" / "hostile";
}

// The real client stack (TLS transport thread, SocketCluster socket, Websocket, network service) against a
// bare WebSocket server in a child process that plays a hostile game server (peer.js).
class HostilePeer : public ::testing::Test {
protected:
    // The skip and the failed assertions return from here at once, so later members may still be
    // null when TearDown runs; resetting a null pointer is harmless.
    void SetUp() override {
        if (std::system("command -v node >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "node is not installed";
        }
        // A missing node skips the test, but missing packages fail it, since they can be installed
        // with the command in the message.
        ASSERT_TRUE(std::filesystem::exists(PeerDirectory() / "node_modules" / "ws"))
            << "run `npm ci` in tests/hostile (./run test does)";
        // The peer's certificate comes from the same test PKI, so the transport has to be given
        // that CA to accept it.
        platform::TransportSettings settings;
        settings.caFile = pki.CaFile();
        transport = std::make_unique<engine::transport::Transport>(settings, dispatcher);
        // Port 0 lets the system choose a free port, so parallel runs do not collide; READY
        // carries the chosen number.
        peer = std::make_unique<tests::PeerProcess>(
            PeerDirectory().string(),
            std::vector<std::string>{"node", "peer.js", "--port", "0", "--cert", pki.Certificate("server"),
                                     "--key", pki.Key("server")});
        auto ready = Await("READY");
        ASSERT_TRUE(ready) << "the peer did not start";
        port = ready->data.get<int>();
    }

    // Users go before what they use: the room service refers to the network service, which, like
    // the bare socket, works on the transport. The peer goes last, so the client side is gone
    // before its server.
    void TearDown() override {
        rooms.reset();
        network.reset();
        socket.reset();
        transport.reset();
        peer.reset();
    }

    // The context only borrows the transport's socket factory and the dispatcher, so both must
    // outlive whatever is built from it.
    WebsocketContext Context(socketcluster::ReconnectPolicy reconnect = {}) {
        WebsocketContext context;
        context.transport = transport->WebSockets();
        context.dispatcher = &dispatcher;
        context.reconnect = reconnect;
        return context;
    }

    std::string Url() const {
        return "wss://127.0.0.1:" + std::to_string(port) + "/socket/socketcluster/?token=jwt-of-7";
    }

    // A bare Websocket of user "7"; publications are recorded on the main thread.
    void MakeSocket(socketcluster::ReconnectPolicy reconnect = {}) {
        // The posted task runs after this callback has returned, so it carries its own copies of
        // the event id and channel name.
        socket = std::make_unique<Websocket>(
            Url(), "7", [] {},
            [this](const Publication& publication) {
                dispatcher.Post([this, eventId = publication.eventId, channel = std::string(publication.channel)]() {
                    delivered.emplace_back(eventId, channel);
                });
            },
            Context(reconnect));
    }

    // The network service and the room service of user "7", as the game has them.
    void MakeServices() {
        NetworkServiceOptions options;
        options.host = "127.0.0.1:" + std::to_string(port);
        options.http = transport->Http();
        options.websocket = Context();
        options.userId = [] { return std::string("7"); };
        network = std::make_unique<NetworkService>(std::move(options));
        rooms = std::make_unique<match::RoomService>(*network, [] { return std::string("7"); });
    }

    void Command(const std::string& json) { peer->WriteLine(json); }

    // `data` is pasted in as raw JSON, so the caller passes a complete value: {"event":14} becomes
    // {"cmd":"publish","channel":"user_7_client","data":{"event":14}}. The channel is not escaped.
    void Publish(const std::string& channel, const std::string& data) {
        Command(R"({"cmd":"publish","channel":")" + channel + R"(","data":)" + data + "}");
    }

    // Runs the main loop (dispatcher and the peer's reports) until `done` or the timeout.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        // True when `done` held in time. A `done` that returns false throughout makes this a plain
        // wait that keeps the loop running, used to let unwanted messages arrive.
        return tests::PumpPeerUntil(dispatcher, peer.get(), lines, done, timeout);
    }

    // `conn` 0 takes reports of every connection. It is tested first, so data that is not an
    // object, such as READY's number, is not asked for a member.
    std::vector<Value> All(const std::string& kind, int conn = 0) const {
        std::vector<Value> found;
        for (const auto& line : lines) {
            if (line.kind == kind && (conn == 0 || line.data.value("conn", 0) == conn)) {
                found.push_back(line.data);
            }
        }
        return found;
    }

    // Searches from the first report of the test, so one that came before the call also counts. To
    // wait for a new event of a kind already seen, `fits` must tell them apart, for example by
    // connection number.
    std::optional<PeerLine> Await(const std::string& kind, const std::function<bool(const Value&)>& fits = {},
                                  std::chrono::milliseconds timeout = 10s) {
        std::optional<PeerLine> found;
        PumpUntil(
            [&]() {
                for (const auto& line : lines) {
                    if (line.kind == kind && (!fits || fits(line.data))) {
                        found = line;
                        return true;
                    }
                }
                return false;
            },
            timeout);
        return found;
    }

    bool AwaitSubscribe(const std::string& channel, int conn = 0) {
        return Await("SUBSCRIBE",
                     [&](const Value& v) {
                         return v["channel"] == channel && (conn == 0 || v["conn"] == conn);
                     })
            .has_value();
    }

    static std::vector<std::string> Channels(const std::vector<Value>& reports) {
        std::vector<std::string> names;
        for (const auto& report : reports) {
            names.push_back(report["channel"].get<std::string>());
        }
        return names;
    }

    // Declared first and so destroyed last: the transport uses the dispatcher and the CA file.
    tests::TestPki pki;
    engine::MainThreadDispatcher dispatcher;
    std::unique_ptr<engine::transport::Transport> transport;
    std::unique_ptr<tests::PeerProcess> peer;
    int port = 0;
    std::unique_ptr<Websocket> socket;
    std::unique_ptr<NetworkService> network;
    std::unique_ptr<match::RoomService> rooms;
    // Grows over the whole test and is not cleared between steps.
    std::vector<PeerLine> lines;
    // Event id and channel, filled only through MakeSocket; with MakeServices it stays empty.
    std::vector<std::pair<int, std::string>> delivered;
};

TEST_F(HostilePeer, APublicationOnAChannelTheClientNeverSubscribedIsDroppedWithALogLine) {
    engine::LogCapture log;
    MakeSocket();
    socket->Connect();
    ASSERT_TRUE(AwaitSubscribe("user_7_client"));

    // Another player's channel, a room the client was never put in, the client's own publish-only channel:
    // none of them is the client's to hear. The marker on its own channel comes after them, in order.
    for (const char* channel : {"user_8_client", "room_r9_client", "user_7_server"}) {
        Publish(channel, R"({"event":21,"allowPlay":true,"roomType":"small","message":0})");
    }
    // Once the marker is here, the three before it have been handled. Had one got through,
    // `delivered` would hold more than one entry.
    Publish("user_7_client", R"({"event":14})");
    ASSERT_TRUE(PumpUntil([&] { return !delivered.empty(); }));
    PumpUntil([] { return false; }, 200ms);

    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], std::make_pair(14, std::string("user_7_client")));
    for (const char* channel : {"user_8_client", "room_r9_client", "user_7_server"}) {
        EXPECT_TRUE(log.Contains(std::string("not subscribed: ") + channel)) << channel;
    }
}

TEST_F(HostilePeer,
       OnlyARoomIdOfTheRoomFormIsJoinedAndOnlyTheCurrentRoomIsSubscribedAgainAfterAReconnection) {
    // Traffic lines on, as in a developer's build: none of them may carry a whole frame of megabytes.
    log::Lumbermill::SetDebugBuild(true);
    engine::LogCapture log;
    MakeServices();
    // Records every JoinRoom the stream delivers, including those whose room id the room service
    // refuses.
    std::vector<std::string> joined;
    auto joins = network->ObserveEvent<JoinRoomBody>(WebsocketHandlingEvents::JoinRoom)
                     .Subscribe([&](const auto& body) {
                         if (body) {
                             joined.push_back(body->roomId);
                         }
                     });
    network->ConnectWebsocket("jwt-of-7");
    ASSERT_TRUE(AwaitSubscribe("user_7_client"));

    // Room ids that are no room ids are refused: not kept, never subscribed.
    const std::string refused[] = {R"("")", R"("r1/../x")", R"("room r1")", R"("r1\"}")",
                                   "\"" + std::string(MaxRoomIdLength + 1, 'a') + "\""};
    // The ids are already quoted JSON strings: empty, with slashes and dots, with a space, with an
    // escaped quote, and one character over the limit.
    for (const auto& id : refused) {
        Publish("user_7_client", R"({"event":2,"roomType":"small","roomId":)" + id + "}");
    }
    // The peer fills in the room id itself, 3 * 1024 * 1024 = 3145728 characters, so the command
    // line stays short.
    Command(
        R"({"cmd":"publish","channel":"user_7_client","data":{"event":2,"roomType":"small"},"fill":{"field":"roomId","length":3145728}})");
    Publish("user_7_client", R"({"event":2,"roomId":"r-1","roomType":"small"})");
    ASSERT_TRUE(AwaitSubscribe("room_r-1_client"));
    // Five refused ids, the huge one and "r-1" make seven.
    ASSERT_EQ(joined.size(), std::size(refused) + 2) << "every JoinRoom reached its stream";
    EXPECT_EQ(rooms->CurrentRoomId(), "r-1");
    // Taken over all connections and in order of arrival, so a subscription for any refused id
    // would show here.
    EXPECT_EQ(Channels(All("SUBSCRIBE")), (std::vector<std::string>{"user_7_client", "room_r-1_client"}));
    ASSERT_TRUE(
        Await("PUBLISH", [](const Value& v) { return v["data"]["eventName"] == "roomChannel.sayHello"; }));

    // The next room replaces the first: unsubscribed, and its publications are dropped from then on.
    Publish("user_7_client", R"({"event":2,"roomId":"r-2","roomType":"big"})");
    ASSERT_TRUE(AwaitSubscribe("room_r-2_client"));
    ASSERT_TRUE(Await("UNSUBSCRIBE", [](const Value& v) { return v["channel"] == "room_r-1_client"; }));
    Publish("room_r-1_client", R"({"event":2,"roomId":"r-1","roomType":"small"})");
    Publish("room_r-2_client", R"({"event":2,"roomId":"r-2","roomType":"big"})");
    // Seven so far, then "r-2" twice makes nine. If the "r-1" message in between got through, the
    // count would reach ten during the extra 200 ms.
    ASSERT_TRUE(PumpUntil([&] { return joined.size() == std::size(refused) + 4; }));
    PumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(joined.back(), "r-2");
    EXPECT_EQ(joined.size(), std::size(refused) + 4) << "the earlier room's publication was dropped";
    EXPECT_EQ(rooms->CurrentRoomId(), "r-2");

    // After the server closes, the new connection subscribes the user channel and the current room only.
    Command(R"({"cmd":"close","code":4000})");
    // The connection number matters: the first connection's handshake report is still in `lines`
    // and would match at once.
    ASSERT_TRUE(Await(
        "HANDSHAKE", [](const Value& v) { return v["conn"] == 2; }, 15s));
    ASSERT_TRUE(AwaitSubscribe("room_r-2_client", 2));
    ASSERT_TRUE(AwaitSubscribe("user_7_client", 2));
    PumpUntil([] { return false; }, 300ms);
    // Sorted because the order of the renewed subscriptions is not under test.
    auto again = Channels(All("SUBSCRIBE", 2));
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, (std::vector<std::string>{"room_r-2_client", "user_7_client"}));
    // The 12 is "room_" (5) plus "_client" (7) around a room id of the greatest length.
    for (const auto& report : All("SUBSCRIBE")) {
        EXPECT_LE(report["length"].get<std::size_t>(), MaxRoomIdLength + 12);
    }

    // Each refusal left its line, and no line is longer than a traffic excerpt and its frame.
    EXPECT_TRUE(log.Contains("Refused a JoinRoom: its room id is not a room id (3145728 characters"));
    EXPECT_TRUE(log.Contains("Refused a JoinRoom: its room id is not a room id (0 characters"));
    std::size_t longest = 0;
    for (const auto& line : log.Lines()) {
        longest = std::max(longest, line.text.size());
    }
    EXPECT_LE(longest, log::Lumbermill::MaxTrafficText + 200);
    // The setting is static and would otherwise carry over to later tests in the same process.
    log::Lumbermill::SetDebugBuild(false);
}

TEST_F(HostilePeer, AServerThatClosesRightAfterTheHandshakeGetsEverLongerWaitsBetweenReconnections) {
    // Sent before Connect, so that the first connection is already closed this way.
    Command(R"({"cmd":"closeAfterHandshake","on":true})");
    // The waits double from 100 ms up to the 1600 ms cap, and zero jitter lets them be compared
    // with fixed numbers. No connection here lasts the 5 s of `stableAfter`.
    socketcluster::ReconnectPolicy policy;
    policy.initialDelay = 100ms;
    policy.maxDelay = 1600ms;
    policy.jitter = 0.0;
    policy.stableAfter = 5s;
    MakeSocket(policy);
    socket->Connect();

    // Each wait starts when the client sees the close, after the peer began it: waits are lower bounds.
    ASSERT_TRUE(PumpUntil([&] { return All("CONNECTED").size() == 6; }, 20s));
    // Six connections have five waits between them, 3100 ms in total, well within the 20 s
    // allowed.
    auto closing = All("CLOSING");
    auto connected = All("CONNECTED");
    const long long waits[] = {100, 200, 400, 800, 1600};
    for (std::size_t i = 0; i < std::size(waits); ++i) {
        // Both times come from the peer's reports. For i = 2, the time from the third close to the
        // fourth connection must be at least 400 ms.
        const auto gap = connected[i + 1]["t"].get<long long>() - closing[i]["t"].get<long long>();
        EXPECT_GE(gap, waits[i]) << "reconnection " << i + 1;
    }
}

} // namespace
} // namespace cardroom::net
