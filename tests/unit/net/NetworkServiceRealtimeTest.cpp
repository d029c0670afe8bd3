#include "engine/log/Log.h"
#include "net/NetworkService.h"
#include "net/bodies/LeaveUserBody.h"
#include "net/bodies/PlayBody.h"
#include "net/bodies/PlayedCardBody.h"
#include "unit/net/WireFixture.h"
#include "support/FakeWebSocketTransport.h"

#include <gtest/gtest.h>

namespace cardroom::net {
namespace {

using engine::json::Value;
using tests::FakeWebSocketTransport;

class NetworkServiceRealtime : public ::testing::Test {
protected:
    engine::MainThreadDispatcher dispatcher;
    std::shared_ptr<FakeWebSocketTransport> transport = std::make_shared<FakeWebSocketTransport>();
    std::optional<NetworkService> owned{
        std::in_place,
        NetworkServiceOptions{"127.0.0.1:8443", nullptr, {transport, nullptr, &dispatcher, {}, {}}, [] {
                                  return std::string("u-1001");
                              }}};
    NetworkService& service = *owned;

    // The socket's close is queued on the transport thread; let it run so that nothing is left behind.
    void TearDown() override {
        owned.reset();
        transport->RunPending();
    }

    // Lets both threads run until nothing is left to do.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            transport->Advance(std::chrono::milliseconds(5));
            dispatcher.Drain();
        }
    }

    // Connects and plays the server's side of the start-up exchange.
    std::shared_ptr<FakeWebSocketTransport::Connection> ConnectAndAuthenticate() {
        service.ConnectWebsocket("eyJhbGciOiJIUzI1NiJ9.e30.sig");
        Settle();
        auto connection = transport->Last();
        connection->Open();
        Settle();
        connection->Receive(R"({"rid":1,"data":{"id":"s-1","pingTimeout":20000,"isAuthenticated":true}})");
        connection->Receive(R"({"event":"#setAuthToken","data":{"token":"socket-token-1"}})");
        connection->Receive(R"({"event":"listen"})");
        Settle();
        return connection;
    }

    // The bodies published on `channel`, keys in the order they were written.
    static std::vector<engine::json::Ordered>
    Publications(const FakeWebSocketTransport::Connection& connection, const std::string& channel) {
        std::vector<engine::json::Ordered> out;
        for (const auto& text : connection.sent) {
            auto frame = engine::json::Ordered::parse(text, nullptr, false);
            if (frame.is_object() && frame.value("event", "") == "#publish" &&
                frame["data"].value("channel", "") == channel) {
                out.push_back(frame["data"]["data"]);
            }
        }
        return out;
    }

    static std::optional<int> CidOf(const FakeWebSocketTransport::Connection& connection,
                                    const std::string& event, const std::string& channel) {
        for (const auto& text : connection.sent) {
            auto frame = Value::parse(text, nullptr, false);
            if (frame.is_object() && frame.value("event", "") == event && frame["data"].is_object() &&
                frame["data"].value("channel", "") == channel) {
                return frame.value("cid", 0);
            }
        }
        return std::nullopt;
    }
};

TEST_F(NetworkServiceRealtime, TheChannelOpensWithTheSessionTokenAndGreetsTheServerOnceAuthenticated) {
    int authenticated = 0;
    auto subscription = service.OnSocketAuthenticated([&] { ++authenticated; });
    auto connection = ConnectAndAuthenticate();
    EXPECT_EQ(connection->url,
              "wss://127.0.0.1:8443/socket/socketcluster/?token=eyJhbGciOiJIUzI1NiJ9.e30.sig");
    EXPECT_EQ(authenticated, 1);
    auto welcome = Publications(*connection, "user_u-1001_server");
    ASSERT_EQ(welcome.size(), 1u);
    EXPECT_EQ(welcome[0].dump(), R"({"event":0,"eventName":"userChannel.welcome"})");
}

TEST_F(NetworkServiceRealtime, APublicationOnTheUserChannelReachesItsStreamAndItsSubscribersOnTheMainThread) {
    auto connection = ConnectAndAuthenticate();
    std::vector<std::shared_ptr<const PlayedCardBody>> seen;
    auto subscription = service.ObserveEvent<PlayedCardBody>(WebsocketHandlingEvents::PlayedCard)
                            .Subscribe([&](const auto& body) { seen.push_back(body); });
    std::vector<int> notices;
    auto notice = service.OnReceivedWebSocketEvent(
        [&](int id, const std::string&, const std::string&) { notices.push_back(id); });
    connection->Receive(R"({"event":"#publish","data":{"channel":"user_u-1001_client","data":)" +
                        tests::WireFixture("realtime/PlayedCardBody.json") + "}}");
    connection->Receive(
        R"({"event":"#publish","data":{"channel":"user_u-1001_client","data":{"event":31}}})");
    EXPECT_EQ(notices, (std::vector<int>{7, 31}));
    Settle();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]->playedCardData.card, "s9");
    EXPECT_EQ(seen[0]->deckData.deckCount, 14);
}

TEST_F(NetworkServiceRealtime,
       RoomChannelsAreSubscribedPublishedOnAndTheirAcknowledgementHeardByEarlyHandlers) {
    std::vector<std::string> acknowledged;
    // RoomService listens from its start, before the socket exists.
    auto early = service.OnRoomChannelClient([&](const std::string& name, const auto& error, const auto&) {
        acknowledged.push_back(name + (error ? " refused" : ""));
    });
    auto connection = ConnectAndAuthenticate();
    service.SubscribeRoomChannel("r-77");
    Settle();
    auto cid = CidOf(*connection, "#subscribe", "room_r-77_client");
    ASSERT_TRUE(cid.has_value());
    connection->Receive(R"({"rid":)" + std::to_string(*cid) + "}");
    Settle();
    EXPECT_EQ(acknowledged, std::vector<std::string>{"room_r-77_client"});

    service.SendMessageRoomChannel(
        PlayBody("s9", std::nullopt, "u-1001", "r-77", match::PlayedCardType::Attack));
    service.SendMessageUserChannel(LeaveUserBody("r-77", "u-1001"));
    Settle();
    auto plays = Publications(*connection, "room_r-77_server");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].dump(), tests::WireFixture("realtime/PlayBody.attack.json"));
    auto userMessages = Publications(*connection, "user_u-1001_server");
    ASSERT_EQ(userMessages.size(), 2u);
    EXPECT_EQ(userMessages[1]["eventName"], "userChannel.leaveUser");
}

TEST_F(NetworkServiceRealtime, WithoutAChannelAnUnsubscribeAnswersAtOnceAndMessagesAreDroppedWithALogLine) {
    engine::LogCapture log;
    int answers = 0;
    service.UnsubscribeRoomChannel([&](const std::string& name, const auto& error, const auto& data) {
        ++answers;
        EXPECT_EQ(name, "");
        EXPECT_FALSE(error.has_value());
        EXPECT_FALSE(data.has_value());
    });
    EXPECT_EQ(answers, 1);
    service.SendMessageUserChannel(LeaveUserBody("r-77", "u-1001"));
    EXPECT_TRUE(log.Contains("Not connected: dropped userChannel.leaveUser"));
}

TEST_F(NetworkServiceRealtime, ATokenThatIsNotAPlainJwtCannotChangeTheSocketAddress) {
    service.ConnectWebsocket("a b&room=1#x");
    Settle();
    ASSERT_NE(transport->Last(), nullptr);
    EXPECT_EQ(transport->Last()->url,
              "wss://127.0.0.1:8443/socket/socketcluster/?token=a%20b%26room%3D1%23x");
}

TEST(NetworkServiceLifetime, FramesThatArriveWhileTheServiceIsGoingAwayReachNothing) {
    engine::MainThreadDispatcher dispatcher;
    auto transport = std::make_shared<FakeWebSocketTransport>();
    auto service = std::make_unique<NetworkService>(
        NetworkServiceOptions{"127.0.0.1:8443", nullptr, {transport, nullptr, &dispatcher, {}, {}}, [] {
                                  return std::string("u-1");
                              }});
    service->ConnectWebsocket("eyJhbGciOiJIUzI1NiJ9.e30.sig");
    transport->RunPending();
    auto connection = transport->Last();
    connection->Open();
    connection->Receive(R"({"rid":1,"data":{"id":"s-1","pingTimeout":20000,"isAuthenticated":true}})");
    service.reset(); // the socket's close is still queued on the transport thread
    connection->Receive(R"({"event":"#publish","data":{"channel":"user_u-1_client","data":{"event":27}}})");
    connection->Receive(R"({"event":"listen"})");
    transport->RunPending();
    dispatcher.Drain();
    EXPECT_TRUE(connection->closeRequested);
}

} // namespace
} // namespace cardroom::net
