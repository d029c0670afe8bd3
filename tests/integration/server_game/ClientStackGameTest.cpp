/*
 * Plays one whole game with the client's real transport and Websocket classes, without any of its
 * screens or models. Incoming publications are posted to the dispatcher and land in one event list
 * when the test pumps it; the test then finds messages by their numeric code. The order is fixed:
 * sign in over HTTPS, connect, find a room, subscribe to it, say hello, and then answer turns
 * until the game ends. At the end the player's gold on the server must match the stake and the
 * prize.
 */
#include "ClientMove.h"
#include "support/server/ServerProcess.h"

#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/transport/Transport.h"
#include "net/Websocket.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace cardroom::tests {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

struct Event {
    int code;
    std::string channel;
    json payload;
};

// The client's own networking (the engine's TLS transport thread, its HTTPS client and the SocketCluster
// Websocket) against the real server: sign-in, a room, and a whole game against bots.
class ClientStackGameTest : public ::testing::Test {
protected:
    // The server is started first because its port and its CA file are needed to set up the
    // transport.
    void SetUp() override {
        ASSERT_TRUE(server.Start({"--bot-think-ms", "0", "--bot-fill-wait-ms", "0", "--seed", "23"}))
            << server.Log();
        platform::TransportSettings settings;
        settings.caFile = (server.DataDirectory() / "ca.pem").string();
        transport = std::make_unique<engine::transport::Transport>(settings, dispatcher);
        base = "127.0.0.1:" + std::to_string(server.Port());
    }
    void TearDown() override {
        // The socket works through the transport's web sockets, so it has to go first.
        socket.reset();
        transport.reset();
    }

    // Runs posted work on the test's own thread until the condition holds. The condition is tested
    // before the deadline, so one that already holds succeeds whatever the timeout. Each wait is
    // at most 10 ms, which keeps the deadline checked even when nothing arrives.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 15s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            dispatcher.WaitForWork(10ms);
            dispatcher.Drain();
        }
        return true;
    }
    std::optional<json> Post(const std::string& path, const json& body, const std::string& jwt = "") {
        platform::HttpRequest request;
        request.url = "https://" + base + "/api/" + path;
        request.headers = {{"Content-type", "application/json"}};
        if (!jwt.empty()) {
            request.headers.emplace_back("Authorization", "Bearer " + jwt);
        }
        request.body = body.dump();
        std::optional<platform::HttpResponse> answer;
        transport->Http()->Send(request, [&](const platform::HttpResponse& response) { answer = response; });
        // A timeout and any status but 200 both give an empty result. Parsing is told not to
        // throw, so a malformed body comes back as a discarded JSON value.
        if (!PumpUntil([&] { return answer.has_value(); }) || answer->statusCode != 200) {
            return std::nullopt;
        }
        return json::parse(answer->body, nullptr, false);
    }
    // Returns the earliest match at or after the given index, or null if there is none.
    const Event* Find(int code, std::size_t from = 0) const {
        for (std::size_t i = from; i < events.size(); ++i) {
            if (events[i].code == code) {
                return &events[i];
            }
        }
        return nullptr;
    }

    ServerProcess server;
    engine::MainThreadDispatcher dispatcher;
    std::unique_ptr<engine::transport::Transport> transport;
    std::unique_ptr<net::Websocket> socket;
    std::string base;
    std::vector<Event> events;
};

TEST_F(ClientStackGameTest, TheClientsNetworkingPlaysAWholeGameAgainstBots) {
    const auto profile = Post("auth/fb", {{"uid", "client-stack"}, {"zone", "fb"}, {"access_token", "t"}});
    ASSERT_TRUE(profile);
    const std::string jwt = (*profile)["jwt"];
    const std::string me = (*profile)["userId"];
    ASSERT_TRUE(Post("config/getRooms", {{"uid", me}, {"zone", "dev"}}, jwt));

    net::WebsocketContext context;
    context.transport = transport->WebSockets();
    context.dispatcher = &dispatcher;
    int authenticated = 0;
    // The first callback uses the socket member itself, which is set by the time it runs because
    // Connect is called only further down.
    socket = std::make_unique<net::Websocket>(
        "wss://" + base + "/socket/socketcluster/?token=" + jwt, me,
        [&] {
            ++authenticated;
            socket->PublishUserChannel(std::string(R"({"event":0,"eventName":"userChannel.welcome"})"));
        },
        [this](const net::Publication& publication) {
            // The channel and text are copied into the posted lambda, since it runs later, when
            // the publication may be gone. The list therefore grows only while the dispatcher is
            // drained.
            dispatcher.Post([this, code = publication.eventId, channel = std::string(publication.channel),
                             raw = publication.RawText()] {
                events.push_back({code, channel, json::parse(raw)});
            });
        },
        context);
    bool roomSubscribed = false;
    auto ackSubscription = socket->OnRoomChannelClient(
        [&](const std::string&, const std::optional<engine::json::Value>& error,
            const std::optional<engine::json::Value>&) { roomSubscribed = !error.has_value(); });
    socket->Connect();
    ASSERT_TRUE(PumpUntil([&] { return Find(14) != nullptr; })) << "no welcome answer";
    EXPECT_TRUE(Find(14)->payload["data"].is_null()) << "no room yet";

    socket->PublishUserChannel(
        json{{"event", 1}, {"eventName", "userChannel.findRoom"}, {"userId", me}, {"roomType", "small"}}
            .dump());
    ASSERT_TRUE(PumpUntil([&] { return Find(2) != nullptr; }));
    EXPECT_TRUE(Find(21)->payload["allowPlay"].get<bool>());
    const std::string room = Find(2)->payload["roomId"];
    socket->SubscribeRoomChannel(room);
    // The hello waits for the subscription to be acknowledged, so the room channel is already open
    // when the first deal is published on it.
    ASSERT_TRUE(PumpUntil([&] { return roomSubscribed; }));
    socket->PublishRoomChannel(
        json{{"event", 33}, {"eventName", "roomChannel.sayHello"}, {"roomId", room}, {"userId", me}}.dump());
    ASSERT_TRUE(PumpUntil([&] { return Find(9) != nullptr; })) << "no first deal";
    EXPECT_EQ(Find(9)->channel, "room_" + room + "_client");

    // Play from the playable-card list, as the gameplay controller does, until the own game ends.
    json next = Find(9)->payload["nextUserData"];
    bool tableEmpty = true;
    std::size_t seen = 0;
    // The last action index seen, the index for which the card list was last requested, and the
    // requests still unanswered. Starting actedAt at -1 makes a first turn at action 0 count as
    // new.
    int action = 0, actedAt = -1, pendingAnswers = 0;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!Find(32) && std::chrono::steady_clock::now() < deadline) {
        PumpUntil([&] { return events.size() > seen; }, 200ms);
        // Handles each event once. Nothing drains the dispatcher inside this loop, so the list
        // doesn't grow under the reference.
        for (; seen < events.size(); ++seen) {
            const Event& e = events[seen];
            // A played card (7) moves the turn on, and a round end in it means an empty table. A
            // card list (5) is used only if it answers the newest request. With requests open for
            // actions 4 and 5, the first answer lowers the count to 1 and is dropped; the second
            // brings it to 0 and is played if the action is still 5.
            if (e.code == 7) {
                next = e.payload["nextUserData"];
                tableEmpty = !e.payload["roundEndData"].is_null();
                action = e.payload["actionIndex"];
            } else if (e.code == 5 && --pendingAnswers == 0 && action == actedAt &&
                       next.value("nextUser", "") == me) {
                // The answer to the last request, and the turn is still the one it was asked for (the server
                // may have passed for the player meanwhile).
                const json move = ClientMove(e.payload["cards"], next, tableEmpty, me, room);
                // Null means there is no card to add; the server then passes for the player.
                if (!move.is_null()) {
                    socket->PublishRoomChannel(move.dump());
                }
            }
        }
        // Asks once per action index; without the comparison each pass of the loop would send
        // another request during the same turn.
        if (next.is_object() && next.value("nextUser", "") == me && actedAt != action) {
            actedAt = action;
            ++pendingAnswers;
            socket->PublishUserChannel(
                json{{"event", 10}, {"eventName", "userChannel.validCards"}, {"roomId", room}, {"userId", me}}
                    .dump());
        }
    }
    const Event* end = Find(32);
    ASSERT_NE(end, nullptr) << server.Log();
    EXPECT_EQ(Find(37), nullptr) << "every move was accepted";
    EXPECT_GT(end->payload["position"].get<int>(), 0);
    const auto updated = Post("userUpdates", {{"userId", me}, {"jwt", jwt}}, jwt);
    ASSERT_TRUE(updated);
    // Start gold less the stake plus the prize: with a prize of 0 the player is left with 9 900.
    EXPECT_EQ((*updated)["gold"], 10'000 - 100 + end->payload["prize"]["gold"].get<int>());
    // A second authentication would mean that the socket had dropped and reconnected during the
    // game.
    EXPECT_EQ(authenticated, 1);
}

} // namespace
} // namespace cardroom::tests
