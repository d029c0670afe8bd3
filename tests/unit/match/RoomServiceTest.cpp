/*
 * Checks the room service on its two sides: the catalogue of rooms fetched over HTTP, and the
 * joining, greeting and leaving of a room over the socket. The HTTP tests answer requests by their
 * index in the order they were sent. The socket tests connect first, then publish a join or a
 * welcome on the user channel and acknowledge the room subscription, since the greeting goes out
 * only after that. Whether the greeting is the plain or the reconnect one depends on how the room
 * was entered.
 */
#include "match/RoomService.h"
#include "unit/match/RealtimeServerFixture.h"

#include <gtest/gtest.h>

namespace cardroom::match {
namespace {

using Names = std::vector<std::string>;

constexpr const char* UserServer = "user_u-1001_server";
constexpr const char* UserClient = "user_u-1001_client";
constexpr const char* RoomClient = "room_r-7_client";
constexpr const char* RoomServer = "room_r-7_server";
// The two messages name the same room but different types, medium here and big below, so a test
// can tell which of them set the current room.
constexpr const char* JoinRoom = R"({"event":2,"roomId":"r-7","roomType":"medium"})";
constexpr const char* WelcomeWithRoom = R"({"event":14,"data":{"joinRoom":"r-7","roomType":"big"}})";

class RoomServiceTest : public tests::RealtimeServerFixture {
protected:
    RoomService rooms{network, [] { return std::string(PlayerId); }};
    int reconnects = 0;
    // Kept as a member so that the subscription lasts for the whole test. It comes after the
    // service and the counter because its initialiser uses the one and its handler the other.
    engine::Subscription onReconnect = rooms.OnReconnect([this] { ++reconnects; });

    // Copies the catalogue into a vector, not a map, so that a comparison checks the order of the
    // entries as well as their amounts.
    std::vector<std::pair<std::string, int>> Catalogue() const {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& [type, data] : rooms.RoomByType()) {
            out.emplace_back(type, data.amount);
        }
        return out;
    }
};

TEST_F(RoomServiceTest, ACatalogueAnswerReplacesThePreviousOneAndKeepsTheOrderSmallMediumBigBonus) {
    int got = 0;
    auto subscription = rooms.OnGotRooms([&] { ++got; });
    rooms.GetRooms();
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].request.url, "https://127.0.0.1:8443/api/config/getRooms");
    EXPECT_EQ(http->sent[0].request.body, R"({"uid":"u-1001","zone":"dev"})");
    // The answer lists the rooms in another order and with capitalised names. The catalogue comes
    // out in its own fixed order with lower-case names, so "Bonus", first here, ends up last as
    // "bonus".
    http->Answer(0, 200, "OK",
                 R"({"Bonus":{"amount":5,"currency":"silver","minLevel":1},
                     "Big":{"amount":1000,"currency":"gold","minLevel":5},
                     "Small":{"amount":100,"currency":"gold","minLevel":1},
                     "Medium":{"amount":500,"currency":"gold","minLevel":3}})");
    // The second answer has other amounts and another order. A catalogue that appended would hold
    // eight entries, and one that kept old values would still show 100 for small, not 150.
    rooms.GetRooms();
    http->Answer(1, 200, "OK",
                 R"({"Medium":{"amount":600,"currency":"gold","minLevel":3},
                     "Small":{"amount":150,"currency":"gold","minLevel":1},
                     "Bonus":{"amount":7,"currency":"silver","minLevel":1},
                     "Big":{"amount":1200,"currency":"gold","minLevel":5}})");

    EXPECT_EQ(got, 2);
    using Entries = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(Catalogue(), (Entries{{"small", 150}, {"medium", 600}, {"big", 1200}, {"bonus", 7}}));
    // Find gives a pointer, so it is checked before the next line reads through it.
    ASSERT_NE(rooms.RoomByType().Find("big"), nullptr);
    EXPECT_EQ(rooms.RoomByType().Find("big")->minLevel, 5);
}

TEST_F(RoomServiceTest, AFailedOrEmptyCatalogueAnswerRaisesOnFailedToGetRoomsAndKeepsTheCatalogue) {
    int got = 0;
    int failed = 0;
    auto onGot = rooms.OnGotRooms([&] { ++got; });
    auto onFailed = rooms.OnFailedToGetRooms([&] { ++failed; });
    rooms.GetRooms();
    http->Answer(0, 200, "OK", R"({"Small":{"amount":100,"currency":"gold","minLevel":1}})");
    ASSERT_EQ(got, 1);

    // Three kinds of failure follow: an error status, a connection that ends without an answer,
    // and a success status with an empty body. Each counts once, which makes 3.
    rooms.GetRooms();
    http->Answer(1, 500, "Internal Server Error", R"({"error":"down"})");
    rooms.GetRooms();
    http->EndWithoutAnswer(2, "connection refused");
    rooms.GetRooms();
    http->Answer(3, 204, "No Content", "");

    EXPECT_EQ(failed, 3);
    EXPECT_EQ(got, 1);
    // The entries the answer lacked are left out rather than shown as free rooms.
    EXPECT_EQ(Catalogue(), (std::vector<std::pair<std::string, int>>{{"small", 100}}));
}

TEST_F(RoomServiceTest, AJoinedRoomIsSubscribedAndGreetedOnceWithSayHello) {
    ConnectAndAuthenticate();
    Publish(UserClient, JoinRoom);
    EXPECT_EQ(rooms.CurrentRoomId(), "r-7");
    EXPECT_EQ(rooms.CurrentRoomType(), "medium");
    // The room is known as soon as the join arrives, but it counts as subscribed only once the
    // server has acknowledged the subscription.
    EXPECT_FALSE(rooms.IsSubscribed());
    EXPECT_TRUE(Published(RoomServer).empty()) << "no greeting before the acknowledgement";

    AcknowledgeSubscriptions(RoomClient);

    EXPECT_TRUE(rooms.IsSubscribed());
    EXPECT_EQ(Published(RoomServer), Names{"roomChannel.sayHello"});
    // The body is compared as text, so the order of the keys is part of the check. The plain
    // greeting carries event 33 and the reconnect greeting in the next test 34.
    EXPECT_EQ(PublishedBodies(RoomServer)[0].dump(),
              R"({"event":33,"eventName":"roomChannel.sayHello","roomId":"r-7","userId":"u-1001"})");
    EXPECT_EQ(reconnects, 0);
}

TEST_F(RoomServiceTest, AWelcomeWithARoomGreetsWithSayHelloReconnectOnceAndALaterJoinGreetsWithSayHello) {
    ConnectAndAuthenticate();
    Publish(UserClient, WelcomeWithRoom);
    EXPECT_EQ(rooms.CurrentRoomId(), "r-7");
    EXPECT_EQ(rooms.CurrentRoomType(), "big");
    AcknowledgeSubscriptions(RoomClient);
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(Published(RoomServer), Names{"roomChannel.sayHelloReconnect"});
    EXPECT_EQ(PublishedBodies(RoomServer)[0]["event"], 34);

    // The join below names the same room, so the old subscription is dropped first. The join then
    // sends a new one, which the test can acknowledge.
    network.UnsubscribeRoomChannel();
    Publish(UserClient, JoinRoom);
    AcknowledgeSubscriptions(RoomClient);
    // The reconnect state is used up by the first greeting: a later ordinary join leaves the
    // counter at 1 and greets with sayHello.
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(Published(RoomServer), (Names{"roomChannel.sayHelloReconnect", "roomChannel.sayHello"}));

    // Back from the background: the gameplay controller unsubscribed and asks for the table again.
    network.UnsubscribeRoomChannel();
    Settle();
    rooms.Reconnect();
    AcknowledgeSubscriptions(RoomClient);
    EXPECT_EQ(reconnects, 2);
    EXPECT_EQ(Published(RoomServer), (Names{"roomChannel.sayHelloReconnect", "roomChannel.sayHello",
                                            "roomChannel.sayHelloReconnect"}));
}

TEST_F(RoomServiceTest, AWelcomeWithoutARoomChangesNothing) {
    ConnectAndAuthenticate();
    // The welcome has no data at all, so there is no room to take over and both fields stay empty.
    Publish(UserClient, R"({"event":14})");
    EXPECT_EQ(rooms.CurrentRoomId(), "");
    EXPECT_EQ(rooms.CurrentRoomType(), "");
    EXPECT_TRUE(Published(RoomServer).empty());
    // The next acknowledged room is a first join, not a reconnect.
    Publish(UserClient, JoinRoom);
    AcknowledgeSubscriptions(RoomClient);
    EXPECT_EQ(Published(RoomServer), Names{"roomChannel.sayHello"});
    EXPECT_EQ(reconnects, 0);
}

TEST_F(RoomServiceTest, LeavingBeforeAnyRoomPublishesALeaveWithAnEmptyRoomId) {
    ConnectAndAuthenticate();
    // Leaving needs no current room: the message still goes out on the user channel, with an empty
    // room id.
    rooms.LeaveRoom();
    Settle();
    auto bodies = PublishedBodies(UserServer);
    ASSERT_EQ(bodies.size(), 2u); // the welcome, then the leave
    EXPECT_EQ(bodies[1].dump(),
              R"({"event":27,"eventName":"userChannel.leaveUser","roomId":"","userId":"u-1001"})");
}

TEST_F(RoomServiceTest, ASocketThatAuthenticatesAgainStillGreetsTheRoomOnceAndADisposedServiceNotAtAll) {
    ConnectAndAuthenticate();
    // A second listen frame makes the socket authenticate again. If that added another handler for
    // joins or acknowledgements, the room would be greeted twice.
    connection->Receive(R"({"event":"listen"})");
    Settle();
    Publish(UserClient, JoinRoom);
    AcknowledgeSubscriptions(RoomClient);
    EXPECT_EQ(Published(RoomServer), Names{"roomChannel.sayHello"});

    rooms.Dispose();
    network.UnsubscribeRoomChannel();
    Publish(UserClient, JoinRoom);
    // The disposed service no longer acts on the join, so the test subscribes to the room itself.
    // An acknowledgement therefore still arrives, and the list must stay at its one earlier
    // greeting.
    network.SubscribeRoomChannel("r-7");
    AcknowledgeSubscriptions(RoomClient);
    EXPECT_EQ(Published(RoomServer), Names{"roomChannel.sayHello"});
}

} // namespace
} // namespace cardroom::match
