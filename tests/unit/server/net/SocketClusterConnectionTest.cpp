/*
 * Plays the client's side of the SocketCluster protocol against a connection and a real hub, with
 * a fake link in place of the socket and a clock moved by hand. Text goes in through OnText, and
 * the connection's answers and pushes are collected by the link. The hub decides on subscriptions
 * and publications with the help of the game's callbacks, which the fixture replaces with
 * recorders and a fixed seating rule. Almost every test has to complete the handshake first,
 * because a connection accepts nothing else before it.
 */
#include "server/net/SocketClusterConnection.h"
#include "server/net/ManualScheduler.h"
#include "server/security/JwtIssuer.h"

#include <gtest/gtest.h>

#include <set>

namespace cardroom::server::net {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Stands in for the socket and only records. Closing does not call back into the connection, so
// whatever a test sees after a close was done by the connection itself.
class FakeLink final : public ISocketLink {
public:
    void SendText(std::shared_ptr<const std::string> text) override { sent.push_back(*text); }
    void Close(int code, std::string_view) override { closeCode = code; }

    // Every frame sent so far as JSON ("#1" pings are kept as strings), then forgets them.
    std::vector<json> Take() {
        std::vector<json> frames;
        for (const auto& text : sent) {
            // A ping such as "#1" is not valid JSON and would make parse throw, so it is wrapped
            // as a JSON string.
            frames.push_back(text.starts_with("#") ? json(text) : json::parse(text));
        }
        sent.clear();
        return frames;
    }

    std::vector<std::string> sent;
    std::optional<int> closeCode;
};

struct Publication {
    std::string userId;
    std::string channel;
    json data;
};

// One socket of user "u1" on a virtual clock, with a hub whose game seats u1 in room "r1" only.
class SocketClusterConnectionTest : public ::testing::Test {
protected:
    SocketClusterConnectionTest() {
        // Set before the connection exists, so that no event of the socket can be missed. The
        // callbacks capture the fixture and write into its vectors.
        hub.SetGameEvents({
            .onUserConnected = [this](const std::string& user) { connected.push_back(user); },
            .onUserDisconnected = [this](const std::string& user) { disconnected.push_back(user); },
            .onPublish =
                [this](const std::string& user, const std::string& channel, const json& data) {
                    published.push_back({user, channel, data});
                },
            .isSeated = [](const std::string& user,
                           const std::string& room) { return user == "u1" && room == "r1"; },
        });
        connection =
            std::make_unique<SocketClusterConnection>("u1", "socket-1", link, hub, clock, jwt, options);
        // Starts the wait for the handshake: from here a test that lets 10000ms pass without one
        // loses the socket.
        connection->Start();
    }

    void Receive(const json& frame) { connection->OnText(frame.dump()); }

    // Completes the handshake and drops what the server sent for it.
    void Handshake() {
        // A null authToken means that the client holds no token yet, which is how a first visit
        // looks. The cid 1 is used up here, so the tests go on with 2.
        Receive({{"event", "#handshake"}, {"data", {{"authToken", nullptr}}}, {"cid", 1}});
        link.Take();
    }

    // For frames that carry a cid and get exactly one frame back. The link is emptied here, so
    // anything left over from earlier steps would be counted too and fail the check. With no
    // answer it returns null JSON, and the test goes on without reading past the end.
    json AnswerTo(const json& frame) {
        Receive(frame);
        auto frames = link.Take();
        EXPECT_EQ(frames.size(), 1u) << "one acknowledgement expected";
        return frames.empty() ? json() : frames.front();
    }

    security::JwtIssuer jwt{"0123456789abcdef0123456789abcdef"};
    // The two ping times differ so that a test can tell them apart: two pings can go unanswered
    // before the silence reaches 20000ms.
    SocketClusterOptions options{.pingInterval = 8000ms, .pingTimeout = 20000ms, .handshakeTimeout = 10000ms};
    ManualScheduler clock;
    RealtimeHub hub;
    FakeLink link;
    // Before the connection: its destruction still reports the disconnection into them.
    std::vector<std::string> connected, disconnected;
    std::vector<Publication> published;
    // Declared last and so destroyed first, while the link, hub, clock and issuer it was given
    // still exist.
    std::unique_ptr<SocketClusterConnection> connection;
};

TEST_F(SocketClusterConnectionTest, HandshakeIsAnsweredThenTheSocketTokenThenListen) {
    Receive({{"event", "#handshake"}, {"data", {{"authToken", nullptr}}}, {"cid", 1}});

    const auto frames = link.Take();
    // Fatal, because the lines below index the frames. Their order matters to this test: the
    // answer with the handshake's cid as its rid, then the token, then "listen".
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]["rid"], 1);
    EXPECT_EQ(frames[0]["data"]["id"], "socket-1");
    EXPECT_EQ(frames[0]["data"]["pingTimeout"], 20000);
    EXPECT_EQ(frames[0]["data"]["isAuthenticated"], false);
    EXPECT_EQ(frames[1]["event"], "#setAuthToken");
    const auto token = frames[1]["data"]["token"].get<std::string>();
    // The token handed out has to be usable in a later handshake, so it must verify for the socket
    // audience and name this user. The audience keeps it from being used as a session token in
    // HTTP calls.
    EXPECT_EQ(*jwt.Verify(token, security::TokenAudience::Socket).userId, "u1");
    EXPECT_FALSE(jwt.Verify(token, security::TokenAudience::Session)) << "a socket token is no session token";
    EXPECT_EQ(frames[2]["event"], "listen");
    EXPECT_EQ(connected, std::vector<std::string>{"u1"});
    EXPECT_FALSE(link.closeCode);
}

TEST_F(SocketClusterConnectionTest, HandshakeWithTheUsersOwnSocketTokenIsAuthenticated) {
    // A token counts only if it verifies, is meant for sockets and names the user of this socket.
    // The other rows are not refused: the handshake is answered all the same, with isAuthenticated
    // false.
    const struct {
        const char* name;
        std::string token;
        bool authenticated;
    } cases[] = {
        {"own socket token", jwt.Sign("u1", 1h, security::TokenAudience::Socket), true},
        {"another user's socket token", jwt.Sign("u2", 1h, security::TokenAudience::Socket), false},
        {"a session token", jwt.Sign("u1", 1h, security::TokenAudience::Session), false},
        {"garbage", "not.a.token", false},
    };
    for (const auto& c : cases) {
        // Each row gets its own link and socket, since a socket accepts one handshake only. The
        // link comes first so that it outlives the socket that writes to it.
        FakeLink otherLink;
        SocketClusterConnection socket("u1", "s", otherLink, hub, clock, jwt, options);
        socket.Start();
        socket.OnText(json{{"event", "#handshake"}, {"data", {{"authToken", c.token}}}, {"cid", 1}}.dump());
        ASSERT_FALSE(otherLink.sent.empty()) << c.name;
        EXPECT_EQ(json::parse(otherLink.sent.front())["data"]["isAuthenticated"], c.authenticated) << c.name;
    }
}

TEST_F(SocketClusterConnectionTest, AnythingBeforeTheHandshakeClosesTheSocket) {
    // Two codes are told apart: 4009 for a first frame that is no handshake at all, 4008 for a
    // handshake whose cid is missing or not a number.
    const struct {
        const char* name;
        std::string text;
        int code;
    } cases[] = {
        {"a publication", R"({"event":"#publish","data":{"channel":"user_u1_server","data":{}},"cid":1})",
         4009},
        {"a pong", "#2", 4009},
        {"text that is not JSON", "hello", 4009},
        {"a handshake without cid", R"({"event":"#handshake","data":{"authToken":null}})", 4008},
        {"a handshake with a text cid", R"({"event":"#handshake","data":{},"cid":"1"})", 4008},
    };
    for (const auto& c : cases) {
        FakeLink otherLink;
        SocketClusterConnection socket("u1", "s", otherLink, hub, clock, jwt, options);
        socket.Start();
        socket.OnText(c.text);
        EXPECT_EQ(otherLink.closeCode, c.code) << c.name;
        EXPECT_TRUE(otherLink.sent.empty()) << c.name;
        EXPECT_FALSE(socket.IsHandshaken()) << c.name;
    }
    // The fixture's own socket has not shaken hands either, so the game must not have heard of u1
    // yet. Being started is not enough to count as connected.
    EXPECT_TRUE(connected.empty());
}

TEST_F(SocketClusterConnectionTest, NoHandshakeWithinTheTimeoutClosesWith4005) {
    // One millisecond short of the 10000ms limit. The next step lands exactly on it, which already
    // counts as too late.
    clock.Advance(9999ms);
    EXPECT_FALSE(link.closeCode);
    clock.Advance(1ms);
    EXPECT_EQ(link.closeCode, 4005);
}

TEST_F(SocketClusterConnectionTest, PingsEveryIntervalAndClosesASilentSocketWith4001) {
    Handshake();
    clock.Advance(8000ms);
    EXPECT_EQ(link.Take(), std::vector<json>{json("#1")});
    // Any frame from the client moves the silence deadline. The first ping leaves at 8000ms, the
    // second at 16000ms, and the pong after the second sets the deadline to 16000 + 20000 =
    // 36000ms.
    connection->OnText("#2");
    clock.Advance(8000ms);
    EXPECT_EQ(link.Take(), std::vector<json>{json("#1")});
    connection->OnText("#2");
    EXPECT_FALSE(link.closeCode) << "pongs keep the socket open";

    // The client stops answering: the deadline runs from its last frame.
    clock.Advance(19999ms);
    EXPECT_FALSE(link.closeCode);
    clock.Advance(1ms);
    EXPECT_EQ(link.closeCode, 4001);
    // The game learns of the loss at the timeout itself, without waiting for the link to report
    // the close through OnClosed.
    EXPECT_EQ(disconnected, std::vector<std::string>{"u1"});
}

TEST_F(SocketClusterConnectionTest, SubscriptionsFollowTheAccessRules) {
    Handshake();
    // Clients may listen only to "_client" channels, and only to their own user's or to that of a
    // room they are seated in. The "_server" channels carry traffic to the game and are closed to
    // subscribers, even to their owner. The last row has an empty user id between its underscores.
    const struct {
        const char* channel;
        bool allowed;
    } cases[] = {
        {"user_u1_client", true},  {"room_r1_client", true},  {"user_u2_client", false},
        {"room_r2_client", false}, {"user_u1_server", false}, {"room_r1_server", false},
        {"lobby", false},          {"user__client", false},
    };
    int cid = 2;
    for (const auto& c : cases) {
        const auto answer =
            AnswerTo({{"event", "#subscribe"}, {"data", {{"channel", c.channel}}}, {"cid", cid}});
        EXPECT_EQ(answer["rid"], cid) << c.channel;
        EXPECT_EQ(answer.contains("error"), !c.allowed) << c.channel << ": " << answer.dump();
        // Looks into the hub as well as at the answer, so that a refusal which still left a
        // subscription behind would be caught.
        EXPECT_EQ(hub.SubscriberCount(c.channel), c.allowed ? 1u : 0u) << c.channel;
        ++cid;
    }
    EXPECT_FALSE(link.closeCode) << "refusals keep the socket open";
}

TEST_F(SocketClusterConnectionTest, PublicationsFollowTheAccessRulesAndReachTheGameOnlyWhenAllowed) {
    Handshake();
    // The mirror image of subscribing: publications go only to "_server" channels of the user or
    // of a seated room. The body is checked too. A user id in it, spelled userId or userid, must
    // be the sender's own as a string, and a roomId must agree with the room of the channel. The
    // first row shows that a body without any id is accepted.
    const struct {
        const char* name;
        const char* channel;
        json data;
        bool allowed;
    } cases[] = {
        {"own user channel", "user_u1_server", {{"event", 0}, {"eventName", "userChannel.welcome"}}, true},
        {"own id", "user_u1_server", {{"event", 1}, {"userId", "u1"}, {"roomType", "small"}}, true},
        {"seated room", "room_r1_server", {{"event", 8}, {"userId", "u1"}, {"roomId", "r1"}}, true},
        {"another user's id", "user_u1_server", {{"event", 1}, {"userId", "u2"}}, false},
        {"another user's lower-case id",
         "user_u1_server",
         {{"event", 31}, {"userid", "u2"}, {"roomId", "r1"}},
         false},
        {"a numeric id", "user_u1_server", {{"event", 1}, {"userId", 1}}, false},
        {"another user's channel", "user_u2_server", {{"event", 0}}, false},
        {"a room not seated in",
         "room_r2_server",
         {{"event", 33}, {"userId", "u1"}, {"roomId", "r2"}},
         false},
        {"another room in the body",
         "room_r1_server",
         {{"event", 8}, {"userId", "u1"}, {"roomId", "r2"}},
         false},
        {"a client channel", "user_u1_client", {{"event", 0}}, false},
        {"not an object", "user_u1_server", json::array({1, 2}), false},
    };
    int cid = 2;
    for (const auto& c : cases) {
        // Emptied for each row, so that the size below speaks of this publication alone.
        published.clear();
        const auto answer = AnswerTo(
            {{"event", "#publish"}, {"data", {{"channel", c.channel}, {"data", c.data}}}, {"cid", cid}});
        EXPECT_EQ(answer["rid"], cid) << c.name;
        EXPECT_EQ(answer.contains("error"), !c.allowed) << c.name << ": " << answer.dump();
        // Fatal, since an allowed row reads published[0] next. For a refused row the zero proves
        // that the game never saw the data.
        ASSERT_EQ(published.size(), c.allowed ? 1u : 0u) << c.name;
        if (c.allowed) {
            EXPECT_EQ(published[0].userId, "u1");
            EXPECT_EQ(published[0].channel, c.channel);
            EXPECT_EQ(published[0].data, c.data);
        }
        ++cid;
    }
    EXPECT_FALSE(link.closeCode);
}

TEST_F(SocketClusterConnectionTest, MalformedFramesAndUnknownEventsAreRefusedAndTheSocketStays) {
    Handshake();
    // An answer needs a cid that could be read. The first two rows have none and are dropped in
    // silence, and so is the frame nested too deeply, although its text contains a cid. In the
    // batch, the number and the string are skipped and only the object with cid 13 is answered,
    // which makes one frame.
    const struct {
        const char* name;
        std::string text;
        bool answered; // with an error acknowledgement
    } cases[] = {
        {"not JSON", "{not json", false},
        {"a number", "42", false},
        {"an unknown event", R"({"event":"#launchMissiles","data":{},"cid":7})", true},
        {"a numeric event", R"({"event":5,"cid":8})", true},
        {"a subscription without channel", R"({"event":"#subscribe","data":{},"cid":9})", true},
        {"a publication without data", R"({"event":"#publish","data":{"channel":"user_u1_server"},"cid":10})",
         true},
        {"an unsubscription of an object", R"({"event":"#unsubscribe","data":{},"cid":11})", true},
        {"a second handshake", R"({"event":"#handshake","data":{},"cid":12})", true},
        {"a batch of junk", R"([1,"x",{"event":"#nope","cid":13}])", true},
        // Within the frame limit, but a game reading it would recurse once per level.
        {"a publication nested 30000 levels deep",
         R"({"event":"#publish","data":{"channel":"user_u1_server","data":{"event":1,"x":)" +
             std::string(30'000, '[') + std::string(30'000, ']') + R"(}},"cid":14})",
         false},
    };
    for (const auto& c : cases) {
        // Passed as raw text, because Receive takes JSON and some of these rows are not JSON.
        connection->OnText(c.text);
        const auto frames = link.Take();
        ASSERT_EQ(frames.size(), c.answered ? 1u : 0u) << c.name;
        if (c.answered) {
            EXPECT_TRUE(frames[0].contains("error")) << c.name << ": " << frames[0].dump();
        }
    }
    EXPECT_FALSE(link.closeCode);
    EXPECT_TRUE(published.empty());
    // Still working afterwards.
    EXPECT_FALSE(AnswerTo({{"event", "#subscribe"}, {"data", {{"channel", "user_u1_client"}}}, {"cid", 20}})
                     .contains("error"));
}

TEST_F(SocketClusterConnectionTest, ClientNoticesWithoutCidGetNoAnswer) {
    Handshake();
    // The same kind of unknown event gets an error when it carries a cid; without one there is
    // nothing to refer the answer to. The second notice leaves a channel that was never joined,
    // which is not an error either.
    Receive({{"event", "MobileAuth"}, {"data", 1}});
    Receive({{"event", "#unsubscribe"}, {"data", "room_r1_server"}});
    EXPECT_TRUE(link.Take().empty());
    EXPECT_FALSE(link.closeCode);
}

TEST_F(SocketClusterConnectionTest, SubscribersReceivePublicationsUntilTheyUnsubscribe) {
    Handshake();
    AnswerTo({{"event", "#subscribe"}, {"data", {{"channel", "room_r1_client"}}}, {"cid", 2}});

    // SendToRoom publishes on the room's "_client" channel. The message for r2 has no subscriber
    // here, so one frame is expected from the two calls.
    hub.SendToRoom("r1", {{"event", 7}, {"actionIndex", 3}});
    hub.SendToRoom("r2", {{"event", 7}});
    auto frames = link.Take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(
        frames[0],
        (json{{"event", "#publish"},
              {"data", {{"channel", "room_r1_client"}, {"data", {{"event", 7}, {"actionIndex", 3}}}}}}));

    // Success is a bare rid without data or error. The connection stays open, and only the
    // deliveries for this channel end.
    EXPECT_EQ(AnswerTo({{"event", "#unsubscribe"}, {"data", "room_r1_client"}, {"cid", 3}}),
              (json{{"rid", 3}}));
    hub.SendToRoom("r1", {{"event", 7}});
    EXPECT_TRUE(link.Take().empty());
}

TEST_F(SocketClusterConnectionTest, LeavingARoomDropsItsSubscriptionAndTellsTheSocket) {
    Handshake();
    AnswerTo({{"event", "#subscribe"}, {"data", {{"channel", "room_r1_client"}}}, {"cid", 2}});

    // The fixture's isSeated goes on answering yes for r1, so the subscription ends through this
    // call and not through a new question to the game.
    hub.RemoveUserFromRoom("u1", "r1");
    const auto frames = link.Take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]["event"], "#kickOut");
    EXPECT_EQ(frames[0]["data"]["channel"], "room_r1_client");
    EXPECT_EQ(hub.SubscriberCount("room_r1_client"), 0u);
}

// A bus across nodes as the hub sees it: what it was given, and the channels it listens to.
class RecordingBus final : public IChannelBus {
public:
    void Publish(const std::string& channel, std::shared_ptr<const std::string> frame) override {
        // The frame is kept as the shared pointer it came in, so a test can hand the very same one
        // back to the hub.
        published.emplace_back(channel, std::move(frame));
    }
    void Listen(const std::string& channel) override { listening.insert(channel); }
    void Unlisten(const std::string& channel) override { listening.erase(channel); }

    std::vector<std::pair<std::string, std::shared_ptr<const std::string>>> published;
    // A set, so that listening twice to one channel would look the same as listening once.
    std::set<std::string> listening;
};

TEST_F(SocketClusterConnectionTest, WithABusPublicationsLeaveThroughItAndComeBackToTheLocalSubscribers) {
    RecordingBus bus;
    // Installed before the subscription, so that the hub reports the channel to the bus when its
    // first subscriber arrives.
    hub.UseBus(&bus);
    Handshake();
    AnswerTo({{"event", "#subscribe"}, {"data", {{"channel", "room_r1_client"}}}, {"cid", 2}});
    EXPECT_EQ(bus.listening, (std::set<std::string>{"room_r1_client"}));

    // The game's publication goes to the bus, not straight to the socket; the bus brings it back.
    hub.SendToRoom("r1", {{"event", 7}});
    hub.SendToRoom("r2", {{"event", 7}});
    EXPECT_TRUE(link.Take().empty());
    ASSERT_EQ(bus.published.size(), 2u);
    // Takes the part of the bus and returns both frames. The one for r2 finds no local subscriber
    // and goes nowhere, which is why a single frame is expected below, though both had to leave
    // through the bus: a hub cannot know who listens on other nodes.
    for (const auto& [channel, frame] : bus.published) {
        hub.DeliverToLocalSubscribers(channel, frame);
    }
    const auto frames = link.Take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]["data"]["channel"], "room_r1_client");

    // The last local subscriber gone, the node stops listening.
    AnswerTo({{"event", "#unsubscribe"}, {"data", "room_r1_client"}, {"cid", 3}});
    EXPECT_TRUE(bus.listening.empty());
    // The bus is a local of this test, while the hub and the connection live until the fixture is
    // torn down. The hub has to let go of it first, or the connection's end could reach a
    // destroyed bus.
    hub.UseBus(nullptr);
}

TEST(RealtimeHub, AUserIsConnectedFromItsFirstSocketUntilItsLastOneCloses) {
    security::JwtIssuer jwt("0123456789abcdef0123456789abcdef");
    ManualScheduler clock;
    RealtimeHub hub;
    std::vector<std::string> events;
    hub.SetGameEvents({.onUserConnected = [&](const std::string& u) { events.push_back("+" + u); },
                       .onUserDisconnected = [&](const std::string& u) { events.push_back("-" + u); }});
    FakeLink linkA, linkB;
    // Start is not called on these sockets: the handshake works without it, and no time passes in
    // this test.
    auto a =
        std::make_unique<SocketClusterConnection>("u1", "a", linkA, hub, clock, jwt, SocketClusterOptions{});
    auto b =
        std::make_unique<SocketClusterConnection>("u1", "b", linkB, hub, clock, jwt, SocketClusterOptions{});
    const std::string handshake = R"({"event":"#handshake","data":{},"cid":1})";
    a->OnText(handshake);
    b->OnText(handshake);
    EXPECT_TRUE(hub.IsUserConnected("u1"));
    // One socket is closed by its link and the other by its destruction. Both ways must count, and
    // only the second may produce "-u1", as u1 still has socket b after the first.
    a->OnClosed();
    EXPECT_TRUE(hub.IsUserConnected("u1"));
    b.reset();
    EXPECT_FALSE(hub.IsUserConnected("u1"));
    EXPECT_EQ(events, (std::vector<std::string>{"+u1", "-u1"}));
}

TEST(RealtimeHub, AFailingGameCallbackIsRefusedAndTheSocketStays) {
    security::JwtIssuer jwt("0123456789abcdef0123456789abcdef");
    ManualScheduler clock;
    RealtimeHub hub;
    // Accepts the arguments of every callback. The return type is spelled out because isSeated
    // needs a bool, and a body that only throws would be deduced as void.
    auto broken = [](auto&&...) -> bool { throw std::runtime_error("broken game"); };
    hub.SetGameEvents(
        {.onUserConnected = broken, .onUserDisconnected = broken, .onPublish = broken, .isSeated = broken});
    FakeLink link;
    {
        // Lives in its own scope so that its destructor runs inside the test. An exception leaving
        // a destructor would end the whole program, so the hub has to stop the one from
        // onUserDisconnected.
        SocketClusterConnection socket("u1", "s", link, hub, clock, jwt, SocketClusterOptions{});
        socket.OnText(R"({"event":"#handshake","data":{},"cid":1})");
        socket.OnText(R"({"event":"#subscribe","data":{"channel":"room_r1_client"},"cid":2})");
        socket.OnText(
            R"({"event":"#publish","data":{"channel":"user_u1_server","data":{"event":0}},"cid":3})");
        const auto frames = link.Take();
        // Three frames come from the handshake, which completes although onUserConnected throws.
        // Index 3 is then the answer to the subscription and index 4 the answer to the
        // publication.
        ASSERT_EQ(frames.size(), 5u);
        EXPECT_TRUE(frames[3].contains("error")) << "a seating question that fails is a no";
        EXPECT_TRUE(frames[4].contains("error")) << "a publication the game failed on is refused";
        EXPECT_FALSE(link.closeCode);
    } // the destructor's disconnection fails too, and is only logged
}

} // namespace
} // namespace cardroom::server::net
