/*
 * Runs the client's realtime stack over TLS against a SocketCluster server in a node child process
 * and checks both ends of the exchange. The fixture starts the peer, learns its port and builds
 * the client; the tests then steer the peer with JSON commands on its stdin. What the peer saw
 * comes back as report lines in peerLines, and what the client received lands in events or in the
 * tests' own lists. Both are filled only while the test pumps its main loop, so every wait goes
 * through PumpUntil or Await.
 */
#include "PeerLines.h"
#include "unit/engine/transport/TestPki.h"

#include "engine/keystore/SecretBoxKeyStore.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/transport/Transport.h"
#include "net/NetworkService.h"
#include "net/Websocket.h"
#include "net/WebsocketAuthTokenStore.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/JoinRoomBody.h"
#include "net/bodies/WelcomeUserCallbackBody.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace cardroom::net {
namespace {

using engine::json::Value;
using namespace std::chrono_literals;

using tests::PeerLine;

struct ReceivedEvent {
    int eventId;
    std::string channel;
    Value payload;
    bool onMainThread;
};

// Without CARDROOM_SOURCE_DIR the path is relative to the current directory, so the tests must
// then be started from the source root.
std::filesystem::path PeerDirectory() {
    const char* source = std::getenv("CARDROOM_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests" / "interop";
}

// The real client stack (TLS transport thread, SocketCluster socket, Websocket, key-value file, key store)
// against the npm SocketCluster server in a child process.
class RealtimeInterop : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v node >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "node is not installed";
        }
        // A fatal failure or a skip in SetUp keeps the test body from running, so the tests can
        // rely on the members set below.
        ASSERT_TRUE(std::filesystem::exists(PeerDirectory() / "node_modules" / "socketcluster-server"))
            << "run `npm ci` in tests/interop (./run test does)";
        data = pki.directory / "data";
        std::filesystem::create_directories(data);
        platform::TransportSettings settings;
        settings.caFile = pki.CaFile();
        transport = std::make_unique<engine::transport::Transport>(settings, dispatcher);
        // The token store works on these two files. Opening them again later in the same directory
        // stands for a new run of the client.
        values = std::make_shared<engine::KeyValueStore>(data / engine::KeyValueStore::kFileName);
        keys = std::make_shared<engine::SecretBoxKeyStore>(data / engine::SecretBoxKeyStore::FileName);
    }

    // The socket goes first because it works through the transport, and the peer last so that it
    // is still there while the client shuts down. This also runs after a skipped SetUp, when the
    // pointers are null and reset does nothing.
    void TearDown() override {
        socket.reset();
        transport.reset();
        peer.reset();
    }

    // With port 0 the peer's READY report tells which port it got. A restart passes the earlier
    // number, so that the client finds the server at the address it already has.
    void StartPeer(int port = 0) {
        peer = std::make_unique<tests::PeerProcess>(
            PeerDirectory().string(),
            std::vector<std::string>{"node", "server.js", "--port", std::to_string(port), "--cert",
                                     pki.Certificate("server"), "--key", pki.Key("server"), "--ping-interval",
                                     "1000", "--ping-timeout", "2500"});
        // Searches peerLines from the start, so a restart has to clear the list first or the READY
        // of the earlier peer would be taken for the new one.
        auto ready = Await("READY");
        ASSERT_TRUE(ready) << "the peer did not start";
        this->port = ready->data.get<int>();
    }

    WebsocketContext Context() {
        WebsocketContext context;
        context.transport = transport->WebSockets();
        // Built from the current values and keys on each call, so a test that replaces those two
        // gets a context that reads through the new ones.
        context.authTokens = std::make_shared<WebsocketAuthTokenStore>(values, keys);
        context.dispatcher = &dispatcher;
        return context;
    }

    // Needs StartPeer first, because the port becomes part of the URL here. Nothing is sent before
    // the test calls Connect, by which time the socket member used in the callback is set.
    void MakeSocket() {
        auto context = Context();
        socket = std::make_unique<Websocket>(
            "wss://127.0.0.1:" + std::to_string(port) + "/socket/socketcluster/?token=jwt-of-7", "7",
            [this]() {
                ++authenticatedCount;
                authenticatedOnMainThread = authenticatedOnMainThread && dispatcher.IsMainThread();
                // The peer answers this welcome with event 14, which the test counts once per
                // connection.
                socket->PublishUserChannel(std::string(R"({"event":0,"eventName":"userChannel.welcome"})"));
            },
            [this](const Publication& publication) {
                // Delivered on the transport thread; observers take it on the main thread, in order.
                dispatcher.Post([this, eventId = publication.eventId, channel = std::string(publication.channel),
                                 rawData = publication.RawText()]() {
                    // Runs inside the dispatcher's Drain on the thread that pumps, so events needs
                    // no lock.
                    events.push_back({eventId, channel, Value::parse(rawData), dispatcher.IsMainThread()});
                });
            },
            std::move(context));
    }

    // Runs the main loop (dispatcher and the peer's reports) until `done` or the timeout.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        return tests::PumpPeerUntil(dispatcher, peer.get(), peerLines, done, timeout);
    }

    // The first report of `kind` after `from` that fits `fits`.
    const PeerLine* Find(const std::string& kind, std::size_t from = 0,
                         const std::function<bool(const Value&)>& fits = {}) const {
        // The result points into peerLines and is good only until the next line is added or the
        // list is cleared. Await returns a copy for that reason.
        for (std::size_t i = from; i < peerLines.size(); ++i) {
            if (peerLines[i].kind == kind && (!fits || fits(peerLines[i].data))) {
                return &peerLines[i];
            }
        }
        return nullptr;
    }

    // Reports that came in before the call count as well: with from at 0, an old line of the same
    // kind ends the wait at once. To wait for a new one, pass the size of peerLines taken
    // beforehand or a filter that old lines do not fit.
    std::optional<PeerLine> Await(const std::string& kind, std::size_t from = 0,
                                  const std::function<bool(const Value&)>& fits = {},
                                  std::chrono::milliseconds timeout = 10s) {
        const PeerLine* found = nullptr;
        // The predicate stores its last search result, so found is still null after a timeout and
        // the caller gets an empty optional.
        PumpUntil([&]() { return (found = Find(kind, from, fits)) != nullptr; }, timeout);
        return found ? std::optional<PeerLine>(*found) : std::nullopt;
    }

    std::size_t Count(const std::string& kind, std::size_t from = 0) const {
        std::size_t count = 0;
        for (std::size_t i = from; i < peerLines.size(); ++i) {
            count += peerLines[i].kind == kind ? 1 : 0;
        }
        return count;
    }

    std::size_t EventsWithCode(int code) const {
        return static_cast<std::size_t>(std::count_if(
            events.begin(), events.end(), [&](const ReceivedEvent& e) { return e.eventId == code; }));
    }

    tests::TestPki pki;
    std::filesystem::path data;
    engine::MainThreadDispatcher dispatcher;
    std::unique_ptr<engine::transport::Transport> transport;
    std::shared_ptr<engine::KeyValueStore> values;
    std::shared_ptr<engine::SecretBoxKeyStore> keys;
    std::unique_ptr<tests::PeerProcess> peer;
    int port = 0;
    std::unique_ptr<Websocket> socket;
    // Grows in the order of the peer's output, so an index into it serves as a mark in time for
    // Find, Await and Count.
    std::vector<PeerLine> peerLines;
    std::vector<ReceivedEvent> events;
    int authenticatedCount = 0;
    // Starts true and is combined with each callback's result, so a single call on another thread
    // leaves it false for good.
    bool authenticatedOnMainThread = true;
};

// The steps build on one another: the token set in the first connection is what the reconnection
// and the last connection offer, and the counters run on across the restart.
TEST_F(RealtimeInterop, TheClientRunsTheWholeExchangeWithTheReferenceServerAndSurvivesItsRestart) {
    StartPeer();
    MakeSocket();
    socket->Connect();

    // Given no stored token, the handshake is not authenticated; the server then sets a token.
    auto connected = Await("CONNECTED");
    ASSERT_TRUE(connected);
    EXPECT_EQ(connected->data["authenticated"], false);
    auto token = Await("TOKEN");
    ASSERT_TRUE(token);
    auto mobileAuth = Await("MOBILEAUTH");
    ASSERT_TRUE(mobileAuth) << "#setAuthToken is answered by MobileAuth";
    EXPECT_EQ(mobileAuth->data, 1);
    // The TOKEN report travels through the peer's stdout and the token itself through the socket,
    // so the report can be here before the client has stored the token.
    ASSERT_TRUE(PumpUntil([&]() { return socket->WebsocketAuthToken() == token->data.get<std::string>(); }));
    auto stored = values->GetString("WebsocketAuthToken");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rfind("sb1:", 0), 0u) << "kept encrypted";
    EXPECT_EQ(stored->find(token->data.get<std::string>()), std::string::npos);

    // "listen": the user channel is subscribed, OnAuthenticated runs on the main thread, the welcome is
    // answered.
    ASSERT_TRUE(Await("SUBSCRIBE", 0, [](const Value& v) { return v == "user_7_client"; }));
    ASSERT_TRUE(PumpUntil([&]() { return EventsWithCode(14) == 1; }));
    EXPECT_EQ(authenticatedCount, 1);
    EXPECT_TRUE(authenticatedOnMainThread);
    EXPECT_EQ(events.back().channel, "user_7_client");
    ASSERT_TRUE(Find("PUBLISH", 0, [](const Value& v) {
        return v["channel"] == "user_7_server" && v["data"]["event"] == 0;
    }));

    // The room channel: subscription acknowledged on the main thread.
    std::vector<std::pair<std::string, bool>> roomAnswers;
    auto roomSubscription = socket->OnRoomChannelClient(
        [&](const std::string& name, const std::optional<Value>& error, const std::optional<Value>&) {
            roomAnswers.emplace_back(name, error.has_value());
        });
    socket->SubscribeRoomChannel("r1");
    ASSERT_TRUE(PumpUntil([&]() { return !roomAnswers.empty(); }));
    // The subscription is made with the bare room id but answered with the full channel name;
    // false means that no error came with it.
    EXPECT_EQ(roomAnswers[0], std::make_pair(std::string("room_r1_client"), false));

    // Publications of several codes on both channels arrive in order on the main thread; frames that cannot
    // be decoded in between are dropped and the connection stays.
    const int codes[] = {2, 4, 5, 7, 9, 21, 27, 32, 37};
    int sequence = 0;
    for (int code : codes) {
        // Even positions go to the room and odd ones to the user channel: code 2 (seq 0) to the
        // room, code 4 (seq 1) to the user.
        const char* channel = sequence % 2 == 0 ? "room_r1_client" : "user_7_client";
        peer->WriteLine(R"({"cmd":"publish","channel":")" + std::string(channel) + R"(","data":{"event":)" +
                        std::to_string(code) + R"(,"seq":)" + std::to_string(sequence++) + "}}");
        // True once, after the fourth publication, so the two bad frames fall between codes 7 and
        // 9.
        if (sequence == 4) {
            peer->WriteLine(R"({"cmd":"raw","text":"{not json"})");
            // This frame is valid JSON, but its publication carries no event code.
            peer->WriteLine(
                R"({"cmd":"raw","text":"{\"event\":\"#publish\",\"data\":{\"channel\":\"user_7_client\",\"data\":{\"seq\":99}}}"})");
        }
    }
    // Ten in all: the answer to the welcome at index 0 and the nine codes after it. If a bad frame
    // were delivered, it would take a place among them and the comparisons below would fail.
    ASSERT_TRUE(PumpUntil([&]() { return events.size() == 1 + std::size(codes); }));
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        const auto& event = events[1 + i];
        EXPECT_EQ(event.eventId, codes[i]);
        EXPECT_EQ(event.payload["seq"], static_cast<int>(i));
        EXPECT_EQ(event.channel, i % 2 == 0 ? "room_r1_client" : "user_7_client");
        EXPECT_TRUE(event.onMainThread);
    }

    // A move leaves on the room server channel.
    socket->PublishRoomChannel(
        std::string(R"({"event":8,"eventName":"roomChannel.play","card":"c10","roomId":"r1"})"));
    // The filter is needed because the welcome was already reported as a PUBLISH, on the user's
    // server channel.
    auto play = Await("PUBLISH", 0, [](const Value& v) { return v["channel"] == "room_r1_server"; });
    ASSERT_TRUE(play);
    EXPECT_EQ(play->data["data"]["card"], "c10");

    // Pings are answered across several intervals (the server drops a silent client after 2.5 s).
    auto pongsBefore = Count("PONG");
    auto linesBefore = peerLines.size();
    // The predicate is never true, so this pumps for the whole 3.2 s and its result is of no
    // interest. That is longer than the 2.5 s limit, so a client that did not answer would be
    // dropped, and it leaves room for about three pings at one a second; two are required.
    PumpUntil([]() { return false; }, 3200ms);
    EXPECT_GE(Count("PONG") - pongsBefore, 2u);
    EXPECT_EQ(Find("DISCONNECTED", linesBefore), nullptr);

    // Unsubscribing the room is acknowledged with the channel name.
    std::optional<std::string> unsubscribed;
    socket->UnsubscribeRoomChannel([&](const std::string& name, const std::optional<Value>&,
                                       const std::optional<Value>&) { unsubscribed = name; });
    ASSERT_TRUE(PumpUntil([&]() { return unsubscribed.has_value(); }));
    EXPECT_EQ(*unsubscribed, "room_r1_client");
    EXPECT_TRUE(Await("UNSUBSCRIBE", 0, [](const Value& v) { return v == "room_r1_client"; }));

    // The server restarts on the same port: the client reconnects by itself with the stored token and the
    // start-up exchange runs again.
    peer->Stop();
    // Drops the earlier CONNECTED reports too, which would otherwise satisfy the wait below
    // without any reconnection. Lines still queued in the stopped peer vanish when StartPeer
    // replaces it.
    peerLines.clear();
    StartPeer(port);
    auto reconnected = Await("CONNECTED", 0, {}, 20s);
    ASSERT_TRUE(reconnected) << "no reconnection";
    EXPECT_EQ(reconnected->data["authenticated"], true) << "the handshake offered the stored token";
    EXPECT_EQ(reconnected->data["user"], "7");
    // Neither authenticatedCount nor events was cleared, so 2 means one start-up exchange for each
    // of the two connections.
    ASSERT_TRUE(PumpUntil([&]() { return authenticatedCount == 2 && EventsWithCode(14) == 2; }));

    socket->Disconnect();
    ASSERT_TRUE(Await("DISCONNECTED"));

    // The next run reads the token from the key-value file and offers it in its first handshake.
    socket.reset();
    // Fresh stores on the same files make sure that the token comes from disk and not from the
    // objects of the earlier run.
    values = std::make_shared<engine::KeyValueStore>(data / engine::KeyValueStore::kFileName);
    keys = std::make_shared<engine::SecretBoxKeyStore>(data / engine::SecretBoxKeyStore::FileName);
    // Keeps the wait below from matching the CONNECTED report of the reconnection, which is still
    // in the list.
    auto linesBeforeNextRun = peerLines.size();
    MakeSocket();
    socket->Connect();
    auto nextRun = Await("CONNECTED", linesBeforeNextRun);
    ASSERT_TRUE(nextRun);
    EXPECT_EQ(nextRun->data["authenticated"], true);
}

TEST_F(RealtimeInterop, TheNetworkServiceFillsItsEventStreamsFromTheReferenceServer) {
    StartPeer();
    NetworkServiceOptions options;
    options.host = "127.0.0.1:" + std::to_string(port);
    options.http = transport->Http();
    options.websocket = Context();
    options.userId = []() { return std::string("7"); };
    // Being local to the test, the service is destroyed before TearDown releases the transport it
    // uses.
    NetworkService network(std::move(options));

    int authenticated = 0;
    std::vector<std::shared_ptr<const WelcomeUserCallbackBody>> welcomes;
    std::vector<std::shared_ptr<const JoinRoomBody>> joins;
    std::vector<std::shared_ptr<const AllowPlayBody>> allowed;
    engine::DisposableGroup subscriptions;
    // All handlers are in place before ConnectWebsocket, so the first welcome cannot slip past
    // them.
    subscriptions += network.OnSocketAuthenticated([&]() { ++authenticated; });
    subscriptions +=
        network.ObserveEvent<WelcomeUserCallbackBody>(WebsocketHandlingEvents::WelcomeUserCallback)
            .Subscribe([&](const auto& body) { welcomes.push_back(body); });
    subscriptions += network.ObserveEvent<JoinRoomBody>(WebsocketHandlingEvents::JoinRoom)
                         .Subscribe([&](const auto& body) { joins.push_back(body); });
    subscriptions += network.ObserveEvent<AllowPlayBody>(WebsocketHandlingEvents::AllowPlay)
                         .Subscribe([&](const auto& body) { allowed.push_back(body); });

    // The service's own welcome gets the server's answer without a room: the lobby path.
    network.ConnectWebsocket("jwt-of-7");
    ASSERT_TRUE(PumpUntil([&]() { return welcomes.size() == 1; }));
    EXPECT_EQ(authenticated, 1);
    EXPECT_FALSE(welcomes[0]->data.has_value());

    peer->WriteLine(
        R"({"cmd":"publish","channel":"user_7_client","data":{"event":21,"allowPlay":true,"roomType":"small","message":0}})");
    peer->WriteLine(
        R"({"cmd":"publish","channel":"user_7_client","data":{"event":2,"roomId":"r1","roomType":"small"}})");
    // Waits for both bodies together, as each event code feeds a stream of its own.
    ASSERT_TRUE(PumpUntil([&]() { return allowed.size() == 1 && joins.size() == 1; }));
    EXPECT_TRUE(allowed[0]->allowPlay);
    EXPECT_EQ(joins[0]->roomId, "r1");

    // The same code on the room channel updates the same stream.
    std::optional<std::string> roomAnswer;
    subscriptions += network.OnRoomChannelClient([&](const std::string& name, const std::optional<Value>&,
                                                     const std::optional<Value>&) { roomAnswer = name; });
    network.SubscribeRoomChannel("r1");
    ASSERT_TRUE(PumpUntil([&]() { return roomAnswer.has_value(); }));
    EXPECT_EQ(*roomAnswer, "room_r1_client");
    // The different room id tells this body apart from the first one, which came through the user
    // channel.
    peer->WriteLine(
        R"({"cmd":"publish","channel":"room_r1_client","data":{"event":2,"roomId":"r2","roomType":"big"}})");
    ASSERT_TRUE(PumpUntil([&]() { return joins.size() == 2; }));
    EXPECT_EQ(joins[1]->roomId, "r2");

    network.DisconnectWebsocket();
    // The report shows that the peer saw the connection end while the transport was still running.
    EXPECT_TRUE(Await("DISCONNECTED"));
}

} // namespace
} // namespace cardroom::net
