/*
 * Drives a real server process end to end: a test signs a user in over HTTPS, opens a websocket,
 * takes a seat at a table and checks the events that come back. The fixture starts the server and
 * makes the HTTP calls, while Player holds one user's socket together with the publications and
 * acknowledgements read from it. No thread reads in the background, so frames are taken in while a
 * test waits for an event or an acknowledgement. Signing in comes first and sitting down second,
 * because the room id is learned from the join event.
 */
#include "ClientMove.h"
#include "support/server/ServerProcess.h"
#include "support/server/TlsTestClient.h"
#include "server/security/SecretStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

namespace cardroom::tests {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Values of the "event" field that the tests wait for. 27 works in both directions: the test sends
// it to leave and waits for the same code as the answer.
constexpr int kJoinRoom = 2, kGetCards = 4, kValidCards = 5, kPlayedCard = 7, kOpenFirstCard = 9,
              kWelcome = 14, kAllowPlay = 21, kForceLeave = 27, kGameEnd = 32, kReconnect = 37;
const std::string kDebugSecret = "DebugSecretForTheGameFlowTests01";

// One player's realtime connection: the SocketCluster start, subscriptions, publications and the events that
// arrive on its channels, kept in order.
class Player {
public:
    Player(TlsPeer peer, std::string jwt, std::string userId)
        : jwt(std::move(jwt)), userId(std::move(userId)), _peer(std::move(peer)) {}

    // Can be called again after Drop: the kept events, cursors and room survive, but the new
    // socket has to subscribe afresh, and here that is done for the user's own channel alone.
    void Connect() {
        _socket = std::make_unique<TestSocket>(_peer);
        ASSERT_EQ(_socket->Connect("/socket/socketcluster/?token=" + jwt), 101);
        _socket->Handshake();
        ASSERT_FALSE(Subscribe("user_" + userId + "_client").contains("error"));
    }
    void Drop() { _socket.reset(); }

    json Subscribe(const std::string& channel) {
        return Request({{"event", "#subscribe"}, {"data", {{"channel", channel}}}});
    }
    json Publish(const std::string& channel, const json& data) {
        return Request({{"event", "#publish"}, {"data", {{"channel", channel}, {"data", data}}}});
    }
    json ToUser(const json& data) { return Publish("user_" + userId + "_server", data); }
    json ToRoom(const json& data) { return Publish("room_" + room + "_server", data); }

    // The next event of `code` not taken yet, waiting up to `timeout`.
    std::optional<json> Next(int code, std::chrono::milliseconds timeout = 10s) {
        // Each code has its own cursor into the shared event list, so waiting for one code does
        // not lose events of another. With kept events 14, 9, 7, 9, the first call for 9 returns
        // index 1 and leaves the cursor at 2, and the second returns index 3.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            auto& cursor = _cursor[code];
            for (; cursor < _events.size(); ++cursor) {
                if (_events[cursor].value("event", -1) == code) {
                    return _events[cursor++];
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // Slices of at most 200 ms bring the loop back to the scan after each frame. A slice
            // without a frame is no failure by itself; the call gives up once the deadline has
            // passed.
            if (left <= 0ms || !Pump(std::min<std::chrono::milliseconds>(left, 200ms))) {
                if (std::chrono::steady_clock::now() >= deadline) {
                    return std::nullopt;
                }
            }
        }
    }
    // Includes events already taken, since Next moves a cursor and removes nothing.
    std::size_t Count(int code) const {
        return static_cast<std::size_t>(std::count_if(
            _events.begin(), _events.end(), [code](const json& e) { return e.value("event", -1) == code; }));
    }
    // Reads one frame; publications are kept, acknowledgements returned through `_acks`.
    bool Pump(std::chrono::milliseconds timeout) {
        auto frame = _socket->ReceiveFrame(timeout);
        if (!frame) {
            return false;
        }
        // A frame that is neither a publication nor an acknowledgement is dropped, yet the result
        // is true because something was read.
        if (frame->value("event", "") == "#publish") {
            _events.push_back((*frame)["data"]["data"]);
        } else if (frame->contains("rid")) {
            _acks[(*frame)["rid"].get<int>()] = *frame;
        }
        return true;
    }

    // Plays the own seat the way the lobby client does, from the playable-card list, until the own game ends.
    json PlayUntilGameEnd(std::chrono::seconds limit = 90s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Without an opening event in 15 s, next stays null and the loop just reads until a played
        // card names the next user.
        json next = Next(kOpenFirstCard, 15s).value_or(json())["nextUserData"];
        bool tableEmpty = true;
        std::size_t playedSeen = 0;
        // The actionIndex last acted on. Starting at -1 while action starts at 0 lets the player
        // move before a card has been played.
        int actedAt = -1;
        int action = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Count(kGameEnd) > 0) {
                return *Next(kGameEnd, 1s);
            }
            // Works through the whole backlog before deciding, so next, tableEmpty and action
            // describe the latest played card and no outdated turn is acted on.
            while (auto played = NextIfAny(kPlayedCard, playedSeen)) {
                next = (*played)["nextUserData"];
                tableEmpty = !(*played)["roundEndData"].is_null();
                action = (*played)["actionIndex"];
            }
            if (next.is_object() && next.value("nextUser", "") == userId && actedAt != action) {
                // Marked before asking, so one actionIndex gets one attempt. If ClientMove returns
                // null or the move is refused, the player waits for the next played card instead
                // of repeating itself.
                actedAt = action;
                ToUser({{"event", 10},
                        {"eventName", "userChannel.validCards"},
                        {"roomId", room},
                        {"userId", userId}});
                // No answer in 5 s counts as an empty list of playable cards. Events that arrive
                // meanwhile are kept for the next pass.
                const auto valid = Next(kValidCards, 5s).value_or(json{{"cards", json::array()}})["cards"];
                const json move = ClientMove(valid, next, tableEmpty, userId, room);
                if (!move.is_null()) {
                    ToRoom(move);
                }
            } else {
                Pump(100ms);
            }
        }
        return json();
    }

    std::string jwt;
    std::string userId;
    std::string room;

private:
    // Sends the frame under a new cid and reads until an acknowledgement with the same rid turns
    // up. Publications that come first are stored by Pump, so Next still finds them. After 5 s it
    // returns an object with an error key, so a timeout looks like a refusal to the callers.
    json Request(json frame) {
        const int cid = _nextCid++;
        frame["cid"] = cid;
        _socket->SendFrame(frame);
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!_acks.contains(cid) && std::chrono::steady_clock::now() < deadline) {
            Pump(200ms);
        }
        return _acks.contains(cid) ? _acks[cid] : json{{"error", "no acknowledgement"}};
    }
    // Finds the event at position seen, counted from zero among those with this code, without
    // reading the socket or moving the cursor of Next. With seen at 2, two matches are passed
    // over, the third is returned and seen becomes 3.
    std::optional<json> NextIfAny(int code, std::size_t& seen) {
        std::size_t index = 0;
        for (const json& event : _events) {
            if (event.value("event", -1) == code && index++ == seen) {
                ++seen;
                return event;
            }
        }
        return std::nullopt;
    }

    TlsPeer _peer;
    std::unique_ptr<TestSocket> _socket;
    // Not reset by Connect, so an old entry in _acks cannot pass for the answer to a request on a
    // new socket.
    int _nextCid = 2;
    std::vector<json> _events;
    std::map<int, std::size_t> _cursor;
    std::map<int, json> _acks;
};

class GameFlowTest : public ::testing::Test {
protected:
    // The secret has to be in the data directory before the server starts; Post sends the same
    // value as a header. The directory already exists, as the constructor of ServerProcess makes
    // it.
    void SetUp() override {
        server::security::WriteFileAtomically(server.DataDirectory() / "debug-secret", kDebugSecret, 0600);
        ASSERT_TRUE(server.Start(
            {"--bot-think-ms", "0", "--bot-fill-wait-ms", "0", "--turn-timeout-ms", "4000", "--seed", "17"}))
            << server.Log();
    }
    TlsPeer Peer() const { return TlsPeer{server.Port(), server.DataDirectory() / "ca.pem", "127.0.0.1"}; }

    HttpAnswer Post(const std::string& path, const json& body, const std::string& jwt = "",
                    bool secret = false) {
        std::vector<std::pair<std::string, std::string>> headers;
        if (!jwt.empty()) {
            headers.emplace_back("Authorization", "Bearer " + jwt);
        }
        if (secret) {
            headers.emplace_back("Secret", kDebugSecret);
        }
        return HttpsPost(Peer(), "/api/" + path, body.dump(), headers);
    }
    std::unique_ptr<Player> SignIn(const std::string& uid) {
        const auto answer =
            Post("auth/fb", {{"uid", uid}, {"zone", "fb"}, {"access_token", "t"}, {"name", uid}});
        // EXPECT_ is used because ASSERT_ needs a function returning void; a body that is not JSON
        // makes the parse below throw.
        EXPECT_EQ(answer.status, 200) << answer.body << answer.error;
        const auto body = json::parse(answer.body);
        auto player = std::make_unique<Player>(Peer(), body["jwt"], body["userId"]);
        player->Connect();
        return player;
    }
    // findRoom, JoinRoom, the room subscription and the greeting.
    void Sit(Player& player, const std::string& type = "small") {
        // The order matters: the join event supplies the room id that names the room channels, and
        // the subscription is acknowledged before the greeting goes out, so answers on that
        // channel are not missed. A failed ASSERT_ ends this method but not the test, which is why
        // tests check HasFatalFailure afterwards.
        player.ToUser({{"event", 1},
                       {"eventName", "userChannel.findRoom"},
                       {"userId", player.userId},
                       {"roomType", type}});
        const auto allow = player.Next(kAllowPlay);
        ASSERT_TRUE(allow);
        ASSERT_TRUE((*allow)["allowPlay"].get<bool>()) << allow->dump();
        const auto join = player.Next(kJoinRoom);
        ASSERT_TRUE(join);
        player.room = (*join)["roomId"];
        ASSERT_FALSE(player.Subscribe("room_" + player.room + "_client").contains("error"));
        player.ToRoom({{"event", 33},
                       {"eventName", "roomChannel.sayHello"},
                       {"roomId", player.room},
                       {"userId", player.userId}});
    }
    json Profile(Player& player) {
        const auto answer = Post("userUpdates", {{"userId", player.userId}, {"jwt", player.jwt}}, player.jwt);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return json::parse(answer.body, nullptr, false);
    }

    ServerProcess server;
};

TEST_F(GameFlowTest, APlayerSignsInPlaysAWholeGameAgainstBotsReplaysAndLeaves) {
    auto player = SignIn("alice");
    const auto rooms = Post("config/getRooms", {{"uid", player->userId}, {"zone", "dev"}}, player->jwt);
    ASSERT_EQ(rooms.status, 200);
    const int stake = json::parse(rooms.body)["Small"]["amount"];

    Sit(*player);
    ASSERT_FALSE(HasFatalFailure());
    const auto cards = player->Next(kGetCards);
    ASSERT_TRUE(cards);
    EXPECT_EQ((*cards)["cards"].size(), 6u);

    const json end = player->PlayUntilGameEnd();
    ASSERT_TRUE(end.is_object()) << "no GameEndData\n" << server.Log();
    EXPECT_EQ(player->Count(kReconnect), 0u)
        << "every move the client chose from its playable cards was accepted";
    const int gold = end["prize"]["gold"];
    // The sum takes 10,000 gold as the starting balance. With a stake of 100 and a prize of 180,
    // the profile must show 10,080.
    EXPECT_EQ(Profile(*player)["gold"], 10'000 - stake + gold);
    EXPECT_EQ(Profile(*player)["total"], 1);

    // The table finishes with the bots; then the replay opens a new table of the same type.
    const std::string firstRoom = player->room;
    // Asks up to 100 times, 100 ms apart, while the answer is allowPlay false. If no try is
    // allowed, the wait for the join event below fails the test.
    for (int i = 0; i < 100; ++i) {
        player->ToUser({{"event", 31},
                        {"eventName", "userChannel.replay"},
                        {"roomId", firstRoom},
                        {"userid", player->userId}});
        const auto allow = player->Next(kAllowPlay);
        ASSERT_TRUE(allow);
        if ((*allow)["allowPlay"].get<bool>()) {
            break;
        }
        std::this_thread::sleep_for(100ms); // still watching the end of the first table
    }
    // The cursor for this code already stands past the first join, so this is the event of the new
    // table.
    const auto join = player->Next(kJoinRoom);
    ASSERT_TRUE(join);
    EXPECT_NE((*join)["roomId"], firstRoom);
    EXPECT_EQ((*join)["roomType"], "small");
    player->room = (*join)["roomId"];

    player->ToUser({{"event", 27},
                    {"eventName", "userChannel.leaveUser"},
                    {"roomId", player->room},
                    {"userId", player->userId}});
    EXPECT_TRUE(player->Next(kForceLeave));
    EXPECT_TRUE(player->Subscribe("room_" + player->room + "_client").contains("error"))
        << "no seat any more";
}

TEST_F(GameFlowTest, AReconnectionMidGameGetsTheWholeTableBack) {
    auto player = SignIn("bob");
    Sit(*player);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(player->Next(kOpenFirstCard));
    // The player keeps its room value, which is compared below with the room the server reports.
    player->Drop();

    player->Connect();
    player->ToUser({{"event", 0}, {"eventName", "userChannel.welcome"}});
    const auto welcome = player->Next(kWelcome);
    ASSERT_TRUE(welcome);
    ASSERT_TRUE((*welcome)["data"].is_object()) << welcome->dump();
    EXPECT_EQ((*welcome)["data"]["joinRoom"], player->room);
    ASSERT_FALSE(player->Subscribe("room_" + player->room + "_client").contains("error"));
    player->ToRoom({{"event", 34},
                    {"eventName", "roomChannel.sayHelloReconnect"},
                    {"roomId", player->room},
                    {"userId", player->userId}});
    const auto state = player->Next(kReconnect);
    ASSERT_TRUE(state);
    const auto& data = (*state)["data"];
    EXPECT_FALSE(data["userCards"].empty());
    EXPECT_EQ(data["users"].size(), 4u);
    EXPECT_EQ(data["usersInfo"].size(), 4u);
    EXPECT_TRUE(data["attackCards"].is_array());
}

TEST_F(GameFlowTest, TheAccessRulesRefuseOtherUsersAndMovesOutOfTurn) {
    auto alice = SignIn("alice");
    auto mallory = SignIn("mallory");
    Sit(*alice);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(alice->Next(kOpenFirstCard));

    EXPECT_TRUE(mallory->Subscribe("user_" + alice->userId + "_client").contains("error"));
    EXPECT_TRUE(mallory->Subscribe("room_" + alice->room + "_client").contains("error"));
    // The channel is mallory's own here, so the refusal has to come from the userId inside the
    // data.
    EXPECT_TRUE(
        mallory->ToUser({{"event", 1}, {"userId", alice->userId}, {"roomType", "small"}}).contains("error"));
    EXPECT_TRUE(
        mallory->Publish("room_" + alice->room + "_server", {{"event", 8}, {"type", 4}}).contains("error"));
    EXPECT_EQ(Post("checkLevelUp", {{"userId", alice->userId}}, mallory->jwt).status, 403);

    for (int i = 0; i < 3; ++i) {
        alice->ToRoom({{"event", 8},
                       {"type", 4},
                       {"card", nullptr},
                       {"target", nullptr},
                       {"roomId", alice->room},
                       {"userId", alice->userId}});
    }
    // Three takes cannot all be legal (only a defender may take, once): at least one is refused with the
    // table.
    EXPECT_TRUE(alice->Next(kReconnect, 5s));

    // The same body is posted twice with alice's own token; the Secret header alone makes the
    // difference.
    const json gift = {{"userId", alice->userId}, {"type", "gold"}, {"value", 0}};
    EXPECT_NE(Post("customDataSet", gift, alice->jwt).status, 200);
    const auto granted = Post("customDataSet", gift, alice->jwt, true);
    EXPECT_EQ(granted.status, 200);
    EXPECT_TRUE(json::parse(granted.body)["success"].get<bool>());
}

} // namespace
} // namespace cardroom::tests
