/*
 * Drives a Websocket over a fake transport and a dispatcher drained by hand, so that a test
 * decides when frames arrive, time passes and main-thread work runs. Receive plays the server, and
 * what the socket sends collects in the connection's sent list. RunPending runs work posted to the
 * transport, Advance moves its clock, and Drain runs what waits for the main thread. The usual
 * order is Open, Answer, a listen frame, then Settle; checks placed between these steps show which
 * thread a result still waits for. Two tests leave the socket out and check the reconnect delays
 * and the token store directly.
 */
#include "support/FakeWebSocketTransport.h"
#include "support/MemoryKeyValueStore.h"
#include "support/TempFolder.h"

#include "engine/keystore/SecretBoxKeyStore.h"
#include "engine/log/Log.h"
#include "net/RoomId.h"
#include "net/Websocket.h"
#include "net/WebsocketAuthTokenStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace cardroom::net {
namespace {

using engine::json::Value;
using namespace std::chrono_literals;

// Owns copies of a publication's parts. The Publication handed to the callback can view a parsed
// document that the next frame replaces, so nothing of it may be kept by reference.
struct Received {
    int eventId;
    std::string channel;
    std::string rawData;
};

// A Websocket on a fake transport and a dispatcher of the test's own, with a real key store.
class WebsocketFixture : public ::testing::Test {
protected:
    // The key store's path uses directory, which works because members are initialised in the
    // order of their declaration and directory stands before keys.
    WebsocketFixture()
        : transport(std::make_shared<tests::FakeWebSocketTransport>()),
          values(std::make_shared<tests::MemoryKeyValueStore>()),
          keys(std::make_shared<engine::SecretBoxKeyStore>(directory / engine::SecretBoxKeyStore::FileName)) {
    }

    // Ends the socket in the destructor's body, while the dispatcher, the events object and the
    // counters that its callbacks use are still alive.
    ~WebsocketFixture() override { DestroySocket(); }

    // Destroys the socket and runs the close it posts, as the transport thread would: a posted task that
    // never ran would keep the socket's state and the transport alive through each other.
    void DestroySocket() {
        socket.reset();
        transport->RunPending();
    }

    // Builds the socket without connecting it. The user id "7" is what gives the channel names
    // user_7_client and user_7_server in the tests. The dispatcher and the application events go
    // in as plain pointers to fixture members, so the socket must not outlive the fixture.
    void Make() {
        WebsocketContext context;
        context.transport = transport;
        context.authTokens = std::make_shared<WebsocketAuthTokenStore>(values, keys);
        context.dispatcher = &dispatcher;
        context.applicationEvents = &applicationEvents;
        socket = std::make_unique<Websocket>(
            "wss://127.0.0.1:8443/socket/socketcluster/?token=jwt", "7", [this]() { ++authenticatedCount; },
            [this](const Publication& publication) {
                // This runs while the frame is being received, not in Drain: tests look at
                // publications straight after Receive. The authenticated callback above, in
                // contrast, waits for the dispatcher.
                publications.push_back(
                    {publication.eventId, std::string(publication.channel), publication.RawText()});
            },
            std::move(context));
    }

    // Connects and opens the transport.
    tests::FakeWebSocketTransport::Connection& Open() {
        if (!socket) {
            Make();
        }
        socket->Connect();
        // Connecting is work for the transport, so it has to run before Last can give the new
        // connection.
        transport->RunPending();
        // The returned reference relies on the transport keeping the connection in its list once
        // this local handle is gone; tests go on using a first connection after a second one has
        // been made.
        auto connection = transport->Last();
        connection->Open();
        return *connection;
    }

    // Carries work through one round trip: the transport's turn, then the main thread's, then
    // whatever the main thread posted back to the transport. Storing a token and then sending
    // MobileAuth needs all three steps in this order. The 5 ms are far below the shortest
    // reconnect wait of 375 ms, so settling does not trigger a reconnection.
    void Settle() {
        transport->Advance(5ms);
        dispatcher.Drain();
        transport->RunPending();
    }

    // Uses at(), so asking for a frame that was not sent throws and fails the test instead of
    // reading past the end.
    static Value Frame(const tests::FakeWebSocketTransport::Connection& connection, std::size_t index) {
        return Value::parse(connection.sent.at(index));
    }
    // Picks the sent frames with the given event name, in sending order and as parsed copies, so
    // front and back mean the oldest and the newest.
    static std::vector<Value> FramesNamed(const tests::FakeWebSocketTransport::Connection& connection,
                                          const std::string& event) {
        std::vector<Value> found;
        for (auto& text : connection.sent) {
            // The pong is bare text and not JSON; parsing it would throw.
            if (text != "#2") {
                auto frame = Value::parse(text);
                if (frame.value("event", "") == event) {
                    found.push_back(frame);
                }
            }
        }
        return found;
    }
    // Plays the server's answer to the handshake. The rid is 1 because the handshake leaves as cid
    // 1 on each connection. With the default pingTimeout of 0 the tests let time pass and still
    // expect closeRequested to be false, so 0 must not be taken as a deadline that has already run
    // out.
    static void Answer(tests::FakeWebSocketTransport::Connection& connection, int pingTimeout = 0) {
        connection.Receive(R"({"rid":1,"data":{"id":"s1","pingTimeout":)" + std::to_string(pingTimeout) +
                           R"(,"isAuthenticated":false}})");
    }

    // Connects, answers the handshake and sends "listen": the user client channel is being subscribed.
    tests::FakeWebSocketTransport::Connection& Listening() {
        auto& connection = Open();
        Answer(connection);
        connection.Receive(R"({"event":"listen"})");
        Settle();
        return connection;
    }

    // Declared first and therefore destroyed last, after the key store whose file lies in it.
    TempFolder folder{"cardroom-ws-"};
    std::filesystem::path directory = folder.Path();
    engine::MainThreadDispatcher dispatcher;
    engine::ApplicationEvents applicationEvents;
    std::shared_ptr<tests::FakeWebSocketTransport> transport;
    std::shared_ptr<tests::MemoryKeyValueStore> values;
    std::shared_ptr<engine::SecretBoxKeyStore> keys;
    std::unique_ptr<Websocket> socket;
    int authenticatedCount = 0;
    std::vector<Received> publications;
};

TEST_F(WebsocketFixture, AFirstRunHandshakesWithANullTokenAsCidOne) {
    auto& connection = Open();

    EXPECT_EQ(connection.url, "wss://127.0.0.1:8443/socket/socketcluster/?token=jwt");
    // Opening sends the handshake and nothing else; subscriptions wait for the server's answer.
    ASSERT_EQ(connection.sent.size(), 1u);
    EXPECT_EQ(Frame(connection, 0),
              Value::parse(R"({"event":"#handshake","data":{"authToken":null},"cid":1})"));
}

TEST_F(WebsocketFixture, SetAuthTokenEmitsMobileAuthAndStoresTheTokenEncryptedOnTheMainThread) {
    auto& connection = Open();
    Answer(connection);
    connection.Receive(R"({"event":"#setAuthToken","data":{"token":"header.payload.sig"}})");

    // Runs the transport's work alone. The token is handled on the main thread, so without a Drain
    // no MobileAuth may have left yet.
    transport->RunPending();
    EXPECT_TRUE(FramesNamed(connection, "MobileAuth").empty()) << "waits for the hop to the main thread";
    Settle();

    auto mobileAuth = FramesNamed(connection, "MobileAuth");
    ASSERT_EQ(mobileAuth.size(), 1u);
    // The whole frame is compared, which also proves that MobileAuth carries no cid and so uses up
    // no number.
    EXPECT_EQ(mobileAuth[0], Value::parse(R"({"event":"MobileAuth","data":1})"));
    const std::string& stored = values->values.at("WebsocketAuthToken");
    // A result of 0 from rfind with start 0 means that the stored text begins with the prefix.
    // Together with the next check it shows that the protected form was written, while
    // WebsocketAuthToken still gives back the readable token.
    EXPECT_EQ(stored.rfind("sb1:", 0), 0u);
    EXPECT_EQ(stored.find("header.payload.sig"), std::string::npos);
    EXPECT_EQ(socket->WebsocketAuthToken(), "header.payload.sig");

    connection.Receive(R"({"event":"#setAuthToken","data":{"token":"second.token.sig"}})");
    Settle();
    // The count covers the whole connection: one MobileAuth for the first token and one for its
    // replacement.
    EXPECT_EQ(FramesNamed(connection, "MobileAuth").size(), 2u);
    EXPECT_EQ(socket->WebsocketAuthToken(), "second.token.sig");
}

TEST_F(WebsocketFixture, ListenSubscribesTheUserChannelThenRaisesOnAuthenticatedOnTheMainThread) {
    auto& connection = Open();
    Answer(connection);
    connection.Receive(R"({"event":"listen"})");

    // The subscription leaves while the listen frame is being handled, as cid 2 after the
    // handshake's 1, but the callback is only queued until Drain.
    ASSERT_EQ(connection.sent.size(), 2u);
    EXPECT_EQ(Frame(connection, 1),
              Value::parse(R"({"event":"#subscribe","data":{"channel":"user_7_client"},"cid":2})"));
    EXPECT_EQ(authenticatedCount, 0);
    dispatcher.Drain();
    EXPECT_EQ(authenticatedCount, 1);

    // Publishing goes to the _server channel, while the socket listens on the _client one, and
    // takes the next number, 3.
    socket->PublishUserChannel(
        engine::json::Ordered::parse(R"({"event":0,"eventName":"userChannel.welcome"})"));
    transport->RunPending();
    EXPECT_EQ(
        Frame(connection, 2),
        Value::parse(
            R"({"event":"#publish","data":{"channel":"user_7_server","data":{"event":0,"eventName":"userChannel.welcome"}},"cid":3})"));

    // Acknowledges the subscription, whose cid was 2, so that the second listen finds the channel
    // already subscribed.
    connection.Receive(R"({"rid":2})");
    connection.Receive(R"({"event":"listen"})");
    dispatcher.Drain();
    EXPECT_EQ(authenticatedCount, 2) << "every listen authenticates again";
    EXPECT_EQ(FramesNamed(connection, "#subscribe").size(), 1u)
        << "a subscribed channel is not subscribed twice";
}

TEST_F(WebsocketFixture, FramesAroundTheHandshakeAnswerMayComeInEitherOrder) {
    auto& connection = Open();
    // From here the server speaks before it has answered the handshake. The ping is answered at
    // once, the listen still raises the callback, and the frames that need the handshake are held
    // back until Answer.
    connection.Receive("#1");
    connection.Receive(R"({"event":"#setAuthToken","data":{"token":"early.token.sig"}})");
    connection.Receive(R"({"event":"listen"})");
    Settle();
    socket->PublishUserChannel(std::string(R"({"event":0,"eventName":"userChannel.welcome"})"));
    transport->RunPending();

    // Before the answer only the handshake and the pong leave.
    ASSERT_EQ(connection.sent.size(), 2u);
    EXPECT_EQ(connection.sent[1], "#2");
    EXPECT_EQ(authenticatedCount, 1);

    Answer(connection);
    auto subscribe = FramesNamed(connection, "#subscribe");
    ASSERT_EQ(subscribe.size(), 1u);
    EXPECT_EQ(subscribe[0]["cid"], 2);
    // Skips the handshake and the pong. The three frames left are the subscription, MobileAuth and
    // the publication, in that order; as MobileAuth takes no number, the cids run 2 and then 3.
    auto after = std::vector<std::string>(connection.sent.begin() + 2, connection.sent.end());
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(Value::parse(after[1])["event"], "MobileAuth");
    EXPECT_EQ(Value::parse(after[2])["event"], "#publish");
    EXPECT_EQ(Value::parse(after[2])["cid"], 3);
    EXPECT_EQ(socket->WebsocketAuthToken(), "early.token.sig");
}

TEST_F(WebsocketFixture, AnswersEveryPingInEveryState) {
    auto& connection = Open();
    // The three pings fall before the handshake answer, after it, and after listen; each must get
    // its own pong.
    connection.Receive("#1");
    Answer(connection);
    connection.Receive("#1");
    connection.Receive(R"({"event":"listen"})");
    connection.Receive("#1");

    EXPECT_EQ(std::count(connection.sent.begin(), connection.sent.end(), "#2"), 3);
}

TEST_F(WebsocketFixture, PassesPublicationsOnInOrderAndDropsFramesItCannotDecode) {
    auto& connection = Listening();
    // Needed for the room frames below: a publication on a channel the socket has not subscribed
    // is dropped.
    socket->SubscribeRoomChannel("r1");
    transport->RunPending();
    connection.Receive(R"({"event":"#publish","data":{"channel":"user_7_client","data":{"event":14}}})");
    connection.Receive("{not json");
    connection.Receive(R"({"event":"#publish","data":{"channel":"user_7_client","data":{"noEvent":true}}})");
    connection.Receive(
        R"({"event":"#publish","data":{"channel":"room_r1_client","data":{"event":7,"actionIndex":1}}})");
    connection.Receive(R"({"event":"#publish","data":{"channel":"room_r1_client","data":{"event":99}}})");

    // Of the five frames, the broken text and the payload without an event code disappear without
    // closing the connection. Code 99 arrives like the others, so the socket passes codes on
    // without judging them.
    ASSERT_EQ(publications.size(), 3u);
    EXPECT_EQ(publications[0].eventId, 14);
    EXPECT_EQ(publications[0].channel, "user_7_client");
    EXPECT_EQ(publications[1].eventId, 7);
    EXPECT_EQ(Value::parse(publications[1].rawData), Value::parse(R"({"event":7,"actionIndex":1})"));
    EXPECT_EQ(publications[2].eventId, 99);
    EXPECT_FALSE(connection.closeRequested);
}

TEST_F(WebsocketFixture, SurvivesThousandsOfMangledFrames) {
    auto& connection = Listening();
    const std::string frames[] = {
        R"({"event":"#publish","data":{"channel":"room_r1_client","data":{"event":7,"turnData":[{"card":"c6"}]}}})",
        R"({"event":"#setAuthToken","data":{"token":"a.b.c"}})",
        R"({"rid":4,"error":{"name":"BrokerError","message":"x"}})",
        R"({"rid":1,"data":{"id":"s2","pingTimeout":20000,"isAuthenticated":true}})",
        R"({"event":"listen","data":{"cid":3}})",
    };
    const std::string replacements[] = {
        "1e999", "-1", "null", "[]", "{}", "\"\"", "true", "\xff\xfe", "18446744073709551616"};
    // A fixed seed and plain modulo arithmetic give the same 5000 frames on every run, so a
    // failure can be repeated.
    std::mt19937 random(20261223);
    for (int i = 0; i < 5000; ++i) {
        std::string frame = frames[random() % std::size(frames)];
        switch (random() % 4) {
        case 0:
            // The new length runs from 0 to one less than the old, so the empty frame is covered
            // too. Each round starts from a fresh whole frame, which keeps the modulo from
            // dividing by zero.
            frame.resize(random() % frame.size());
            break;
        case 1:
            frame[random() % frame.size()] = static_cast<char>(random() % 256);
            break;
        case 2: {
            auto at = random() % frame.size();
            frame.insert(at, replacements[random() % std::size(replacements)]);
            break;
        }
        default:
            // Removes one to four characters; erase stops at the end of the text when fewer are
            // left.
            frame.erase(random() % frame.size(), 1 + random() % 4);
        }
        connection.Receive(frame);
        // Lets queued main-thread work run now and then, so tokens and listens that survived the
        // mangling are acted on amid the flood.
        if (i % 100 == 0) {
            Settle();
        }
    }
    Settle();
    // Clears anything that got through during the loop, so the count below is about the one intact
    // frame: the socket must still be connected, subscribed and passing publications on.
    publications.clear();
    connection.Receive(R"({"event":"#publish","data":{"channel":"user_7_client","data":{"event":14}}})");
    ASSERT_EQ(publications.size(), 1u);
    EXPECT_EQ(publications[0].eventId, 14);
    EXPECT_FALSE(connection.closeRequested);
}

TEST_F(WebsocketFixture, ReportsTheRoomSubscriptionAnswerOnTheMainThread) {
    auto& connection = Open();
    Answer(connection);
    std::vector<std::pair<std::string, bool>> answers;
    // The handler stays registered for later rooms until its subscription is disposed. The error
    // alone tells success from refusal, and data stays empty in both cases.
    auto subscription = socket->OnRoomChannelClient(
        [&](const std::string& name, const std::optional<Value>& error, const std::optional<Value>& data) {
            EXPECT_FALSE(data.has_value());
            answers.emplace_back(name, error.has_value());
        });

    socket->SubscribeRoomChannel("r1");
    transport->RunPending();
    auto subscribe = FramesNamed(connection, "#subscribe");
    ASSERT_EQ(subscribe.size(), 1u);
    EXPECT_EQ(subscribe[0]["data"]["channel"], "room_r1_client");
    // An answer is matched by number: its rid repeats the cid of the request, which is read from
    // the sent frame here instead of being written into the test.
    connection.Receive(R"({"rid":)" + subscribe[0]["cid"].dump() + "}");
    // The answer has arrived, but the handler runs on the main thread and must not have been
    // called yet.
    EXPECT_TRUE(answers.empty());
    dispatcher.Drain();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(std::string("room_r1_client"), false));

    socket->SubscribeRoomChannel("r2");
    transport->RunPending();
    // Joining r2 adds a newer subscribe frame, so back() is the one to answer. The copy is needed
    // because the returned list is gone after this statement.
    auto second = FramesNamed(connection, "#subscribe").back();
    connection.Receive(R"({"rid":)" + second["cid"].dump() + R"(,"error":{"name":"SilverBulletError"}})");
    dispatcher.Drain();
    ASSERT_EQ(answers.size(), 2u);
    // A refused subscription is reported through the same handler, under its channel name and with
    // the error set.
    EXPECT_EQ(answers[1], std::make_pair(std::string("room_r2_client"), true));

    // The r3 request is still sent and answered afterwards; only the handler no longer hears of
    // it.
    subscription.Dispose();
    socket->SubscribeRoomChannel("r3");
    transport->RunPending();
    connection.Receive(R"({"rid":)" + FramesNamed(connection, "#subscribe").back()["cid"].dump() + "}");
    dispatcher.Drain();
    EXPECT_EQ(answers.size(), 2u) << "a removed handler hears nothing";
}

TEST_F(WebsocketFixture, UnsubscribingTheRoomAnswersWithTheChannelNameOrEmptyWithoutARoom) {
    auto& connection = Open();
    Answer(connection);
    std::vector<std::string> answers;
    auto record = [&](const std::string& name, const std::optional<Value>&, const std::optional<Value>&) {
        answers.push_back(name);
    };

    // Without a room there is nothing to ask the server. The callback still comes, through the
    // dispatcher and with an empty name, so a caller waiting for it is not left hanging.
    socket->UnsubscribeRoomChannel(record);
    transport->RunPending();
    dispatcher.Drain();
    ASSERT_EQ(answers, std::vector<std::string>{""});
    EXPECT_TRUE(FramesNamed(connection, "#unsubscribe").empty());

    socket->SubscribeRoomChannel("r1");
    socket->UnsubscribeRoomChannel(record);
    transport->RunPending();
    auto unsubscribe = FramesNamed(connection, "#unsubscribe");
    // A room has two channels, and leaving it names both. Only the first request is answered
    // below, and that is enough for the callback, which reports the _client name.
    ASSERT_EQ(unsubscribe.size(), 2u);
    EXPECT_EQ(unsubscribe[0]["data"], "room_r1_client");
    EXPECT_EQ(unsubscribe[1]["data"], "room_r1_server");
    connection.Receive(R"({"rid":)" + unsubscribe[0]["cid"].dump() + "}");
    dispatcher.Drain();
    EXPECT_EQ(answers, (std::vector<std::string>{"", "room_r1_client"}));

    socket->PublishRoomChannel(std::string(R"({"event":8,"eventName":"roomChannel.play"})"));
    transport->RunPending();
    EXPECT_EQ(FramesNamed(connection, "#publish").back()["data"]["channel"], "room_r1_server")
        << "the room handles stay set";
}

TEST_F(WebsocketFixture, ReconnectsWithBackOffAndRepeatsTheStartUpExchange) {
    auto& first = Open();
    Answer(first);
    first.Receive(R"({"event":"#setAuthToken","data":{"token":"kept.token.sig"}})");
    first.Receive(R"({"event":"listen"})");
    Settle();
    socket->SubscribeRoomChannel("r1");
    transport->RunPending();
    ASSERT_EQ(authenticatedCount, 1);

    // The first wait lies between 375 and 500 ms. After 300 ms the socket must still be waiting,
    // and after 600 ms in total it must have connected again.
    first.Drop(4001, "missed pong");
    transport->Advance(300ms);
    EXPECT_EQ(transport->connections.size(), 1u) << "waits before reconnecting";
    transport->Advance(300ms);
    ASSERT_EQ(transport->connections.size(), 2u);

    auto& second = *transport->Last();
    second.Open();
    // Numbering starts again at 1 on the new connection, and the handshake now carries the token
    // stored during the first one.
    EXPECT_EQ(Frame(second, 0),
              Value::parse(R"({"event":"#handshake","data":{"authToken":"kept.token.sig"},"cid":1})"));
    Answer(second);
    auto subscribe = FramesNamed(second, "#subscribe");
    // Both channels come back on the handshake answer alone, the user channel before the room,
    // without waiting for a listen. The listen that follows raises the callback a second time.
    ASSERT_EQ(subscribe.size(), 2u);
    EXPECT_EQ(subscribe[0]["data"]["channel"], "user_7_client");
    EXPECT_EQ(subscribe[0]["cid"], 2);
    EXPECT_EQ(subscribe[1]["data"]["channel"], "room_r1_client");
    second.Receive(R"({"event":"listen"})");
    dispatcher.Drain();
    EXPECT_EQ(authenticatedCount, 2);
}

TEST_F(WebsocketFixture, ALongSessionMasksOnlyItsCurrentSocketTokenInTheLog) {
    // Given a stored token from an earlier run, when the server replaces the token many times, on one
    // connection and across reconnects, then the log masks the current token and has forgotten the others.
    const std::string stale = "stale.token." + directory.filename().string();
    WebsocketAuthTokenStore(values, keys).Save(stale);
    engine::Log::ForgetSecret(stale); // as a fresh run finds it: not yet masked
    const std::size_t before = engine::Log::SecretCount();
    std::vector<std::string> tokens;
    auto* connection = &Open();
    Answer(*connection);
    for (int i = 0; i < 40; ++i) {
        // True for i = 9, 19, 29 and 39, so the 40 tokens are spread over four reconnections.
        if (i % 10 == 9) {
            connection->Drop(4001, "missed pong");
            // Ten seconds is the longest wait the policy gives, so the new connection exists
            // whatever the jitter was. The pointer must then move to it, as the dropped connection
            // takes no further part.
            transport->Advance(10s);
            connection = transport->Last().get();
            connection->Open();
            Answer(*connection);
        }
        tokens.push_back("token." + std::to_string(i) + "." + directory.filename().string());
        connection->Receive(R"({"event":"#setAuthToken","data":{"token":")" + tokens.back() + R"("}})");
        Settle();
    }
    ASSERT_EQ(socket->WebsocketAuthToken(), tokens.back());

    // After the stale token and 40 new ones, the list may have grown by one entry only. A socket
    // that forgot to withdraw replaced tokens would let it grow for as long as the session lasts.
    EXPECT_EQ(engine::Log::SecretCount(), before + 1) << "one entry for the socket token";
    engine::LogCapture log;
    engine::Log::Info("socket token " + tokens.back());
    EXPECT_TRUE(log.Contains("socket token ***"));
    EXPECT_FALSE(log.Contains(tokens.back()));
    // Samples the token from the earlier run, the first one of this session and the one just
    // before the current.
    for (const auto& old : {stale, tokens.front(), tokens[tokens.size() - 2]}) {
        EXPECT_EQ(engine::Log::Mask(old), old) << "a replaced token is no longer checked";
    }

    // Saving the current token again, or removing it, keeps it masked.
    socket->SetWebsocketAuthToken(tokens.back());
    socket->SetWebsocketAuthToken("");
    EXPECT_EQ(engine::Log::Mask(tokens.back()), "***");
    EXPECT_EQ(engine::Log::SecretCount(), before + 1);
}

TEST_F(WebsocketFixture, RemoveAuthTokenWithdrawsTheTokenForThisConnectionOnly) {
    auto& first = Open();
    Answer(first);
    first.Receive(R"({"event":"#setAuthToken","data":{"token":"kept.token.sig"}})");
    Settle();
    first.Receive(R"({"event":"#removeAuthToken"})");
    Settle();
    // The frame withdraws the token on the server's side of this connection; the stored copy
    // stays, and the next handshake offers it again.
    EXPECT_EQ(socket->WebsocketAuthToken(), "kept.token.sig") << "the stored value stays";

    first.Drop(1006, "gone");
    transport->Advance(600ms);
    auto& second = *transport->Last();
    // Without this check a missing reconnection would go unnoticed, as Last would still give the
    // first connection and its own handshake.
    ASSERT_NE(&second, &first);
    second.Open();
    EXPECT_EQ(Frame(second, 0)["data"]["authToken"], "kept.token.sig");
}

TEST_F(WebsocketFixture, KeepsRetryingARefusedConnectionAtMostTenSecondsApart) {
    Open().Drop(0, "connect: Connection refused");
    for (int attempt = 0; attempt < 8; ++attempt) {
        auto before = transport->connections.size();
        // One millisecond past the ten-second cap, so a wait of any permitted length has ended.
        // Exactly one connection may be added: the new one stays pending until the Drop below
        // refuses it and starts the next wait.
        transport->Advance(10'001ms);
        ASSERT_EQ(transport->connections.size(), before + 1) << "attempt " << attempt;
        transport->Last()->Drop(0, "connect: Connection refused");
    }
}

TEST_F(WebsocketFixture, DropsPublicationsOnChannelsItHasNotSubscribed) {
    auto& connection = Listening();
    socket->SubscribeRoomChannel("r1");
    // The socket holds one room at a time, so joining r2 leaves r1. That is why room_r1_client is
    // among the dropped channels below and why one #unsubscribe frame is expected.
    socket->SubscribeRoomChannel("r2");
    transport->RunPending();
    engine::LogCapture log;
    // Another user's channel, its own publish-only channel, a room never joined, a room left: dropped. The
    // channels it is subscribing are heard before their answer, as the server acknowledges first anyway.
    for (const char* channel : {"user_8_client", "user_7_server", "room_r9_client", "room_r1_client",
                                "user_7_client", "room_r2_client"}) {
        connection.Receive(R"({"event":"#publish","data":{"channel":")" + std::string(channel) +
                           R"(","data":{"event":21,"allowPlay":true}}})");
    }

    ASSERT_EQ(publications.size(), 2u);
    EXPECT_EQ(publications[0].channel, "user_7_client");
    EXPECT_EQ(publications[1].channel, "room_r2_client");
    EXPECT_TRUE(log.Contains("has not subscribed: user_8_client"));
    EXPECT_TRUE(log.Contains("has not subscribed: room_r1_client"));
    auto unsubscribed = FramesNamed(connection, "#unsubscribe");
    ASSERT_EQ(unsubscribed.size(), 1u);
    EXPECT_EQ(unsubscribed[0]["data"], "room_r1_client");
}

TEST_F(WebsocketFixture, RefusesToSubscribeARoomIdThatIsNotOne) {
    auto& connection = Listening();
    // An empty id, a slash, a space, a quote that would end the JSON string, one character over
    // the limit, and about three million characters. None of them may produce a frame.
    const std::string refused[] = {
        "", "r1/../x", "room r1", "r1\"}", std::string(MaxRoomIdLength + 1, 'a'), std::string(3 << 20, 'x')};
    for (const auto& id : refused) {
        socket->SubscribeRoomChannel(id);
    }
    // Exactly at the limit, the longest id that is accepted; with the refused one just above it,
    // this fixes the boundary.
    socket->SubscribeRoomChannel(std::string(MaxRoomIdLength, 'a'));
    transport->RunPending();

    auto subscribe = FramesNamed(connection, "#subscribe");
    ASSERT_EQ(subscribe.size(), 2u) << "the user channel and the one room id";
    EXPECT_EQ(subscribe[1]["data"]["channel"], "room_" + std::string(MaxRoomIdLength, 'a') + "_client");
}

TEST_F(WebsocketFixture, TheBackOffGrowsWhileConnectionsDieYoungAndStartsAgainAfterAStableOne) {
    // Connections that close right after the handshake answer: each wait is longer than the one before.
    auto* connection = &Open();
    std::vector<std::chrono::milliseconds> waits;
    // Answers the handshake, drops the connection and counts in 10 ms steps until the next one
    // appears. It leaves that connection open but unanswered, ready for the next round. The 20 s
    // bound ends the loop if no reconnection ever comes.
    auto dieYoungAndMeasure = [&] {
        Answer(*connection);
        connection->Drop(4000, "closed after the handshake");
        auto before = transport->connections.size();
        std::chrono::milliseconds waited{0};
        while (transport->connections.size() == before && waited < 20s) {
            transport->Advance(10ms);
            waited += 10ms;
        }
        waits.push_back(waited);
        connection = transport->Last().get();
        connection->Open();
    };
    for (int i = 0; i < 5; ++i) {
        dieYoungAndMeasure();
    }
    for (std::size_t i = 1; i < waits.size(); ++i) {
        // This holds for any jitter: a wait is at least three quarters of its doubled maximum,
        // which is 1.5 times the longest wait before it. The second, for example, is at least 750
        // ms against at most 500 ms for the first.
        EXPECT_GT(waits[i], waits[i - 1]) << "wait " << i;
    }
    // The fifth wait has a maximum of 8 s, and three quarters of that is 6 s. A handshake answer
    // alone must therefore not have started the count again.
    EXPECT_GE(waits.back(), 6s);

    // A connection that stays up for the policy's stableAfter starts the count again.
    Answer(*connection);
    transport->Advance(socketcluster::ReconnectPolicy{}.stableAfter + 10ms);
    connection->Drop(4000, "closed later");
    // Half a second is the longest first wait. Had the count gone on, the sixth wait would be at
    // least 7.5 s and no new connection would be there yet.
    transport->Advance(500ms);
    EXPECT_NE(transport->Last().get(), connection) << "back to the first, shortest wait";
}

TEST(ReconnectPolicy, DoublesFromHalfASecondUpToTenSecondsWithJitter) {
    std::mt19937 random(1);
    socketcluster::ReconnectPolicy policy;
    // The longest delay in milliseconds for attempts 0 to 6. Doubling would give 16000 for attempt
    // 5, so the cap of 10000 applies from there on.
    const long long longest[] = {500, 1000, 2000, 4000, 8000, 10000, 10000};
    for (int attempt = 0; attempt < 7; ++attempt) {
        for (int draw = 0; draw < 20; ++draw) {
            // Jitter only shortens a delay, by up to a quarter: attempt 0 must fall between 375
            // and 500 ms. Twenty draws per attempt look for values outside the band.
            auto delay = policy.DelayFor(attempt, random).count();
            EXPECT_LE(delay, longest[attempt]);
            EXPECT_GE(delay, longest[attempt] * 3 / 4);
        }
    }
}

TEST_F(WebsocketFixture, DisconnectAndTheApplicationsQuitEndTheConnectionForGood) {
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"Disconnect()", [this]() { socket->Disconnect(); }},
        {"quit notice", [this]() { applicationEvents.NotifyQuit(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        // Must come before the transport is replaced, because it runs the pending close on the
        // transport the old socket used. In the first round there is no socket yet and nothing to
        // close.
        DestroySocket();
        transport = std::make_shared<tests::FakeWebSocketTransport>();
        auto& connection = Open();
        Answer(connection);
        end();
        transport->RunPending();
        EXPECT_TRUE(connection.closeRequested);
        // The client has only asked for the close; this reports it as done, the moment at which a
        // socket still wanting its connection would plan the next one.
        connection.Drop(1000, "closed by the client");
        // Three times the longest wait, so a reconnection that had been planned would show.
        transport->Advance(30s);
        EXPECT_EQ(transport->connections.size(), 1u) << "no reconnection";
    }
}

TEST_F(WebsocketFixture, ClosesAConnectionThatHearsNothingForThePingTimeout) {
    auto& connection = Open();
    Answer(connection, 1000);
    // With a timeout of 1000 ms, the ping at 600 ms starts the count again. At 1200 ms the silence
    // is 600 ms long and the connection stays; at 1700 ms it is 1100 ms long and the close is
    // requested.
    transport->Advance(600ms);
    connection.Receive("#1");
    transport->Advance(600ms);
    EXPECT_FALSE(connection.closeRequested) << "the ping kept it alive";
    transport->Advance(500ms);
    EXPECT_TRUE(connection.closeRequested);
}

TEST(WebsocketAuthTokenStore, AcceptsAPlainStoredValueAndWritesOnlyProtectedOnes) {
    TempFolder folder{"cardroom-ws-"};
    const auto& directory = folder.Path();
    auto values = std::make_shared<tests::MemoryKeyValueStore>();
    auto keys = std::make_shared<engine::SecretBoxKeyStore>(directory / "keystore.key");
    WebsocketAuthTokenStore store(values, keys);

    EXPECT_EQ(store.Load(), "");
    // Written past the store, as a value without the protected form's prefix; Load must hand it
    // back unchanged.
    values->values["WebsocketAuthToken"] = "plain.old.token";
    EXPECT_EQ(store.Load(), "plain.old.token");

    store.Save("new.token.sig");
    // Saving does not leave the token readable in the key-value store, yet the same keys give it
    // back.
    EXPECT_NE(values->values["WebsocketAuthToken"], "new.token.sig");
    EXPECT_EQ(store.Load(), "new.token.sig");

    // A different key file cannot open the saved value. Load then answers with an empty token
    // instead of throwing, the same as when nothing is stored.
    auto otherKeys = std::make_shared<engine::SecretBoxKeyStore>(directory / "other.key");
    EXPECT_EQ(WebsocketAuthTokenStore(values, otherKeys).Load(), "") << "another key opens nothing";

    // An empty token removes the entry altogether instead of storing a protected empty text.
    store.Save("");
    EXPECT_EQ(values->values.count("WebsocketAuthToken"), 0u);
}

} // namespace
} // namespace cardroom::net
