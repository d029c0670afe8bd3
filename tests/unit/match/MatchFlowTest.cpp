/*
 * Follows one small match from joining to its end, with server messages going in as raw frames and
 * the results read from the gameplay model. A join leads to a subscription, its acknowledgement to
 * a greeting, and only then do the deal and the moves follow. The player's own move changes the
 * model at once and is also published, while the bot's move arrives as a server event. The match
 * then goes through a reconnect, where a single snapshot event fills the emptied model again.
 */
#include "match/GameService.h"
#include "match/GameplayModel.h"
#include "match/RoomService.h"
#include "unit/match/RealtimeServerFixture.h"

#include <gtest/gtest.h>

namespace cardroom::match {
namespace {

using Cards = std::vector<std::string>;
using Table = std::vector<TurnDataCard>;

constexpr const char* UserClient = "user_u-1001_client";
constexpr const char* RoomClient = "room_r-7_client";
constexpr const char* RoomServer = "room_r-7_server";

// A match followed from the wire: the room service, the game service and the model of one gameplay scene,
// with the test as the server and as the driver of the player's moves.
class MatchFlowTest : public tests::RealtimeServerFixture {
protected:
    // These members belong to the derived class, so they are destroyed before the network service
    // and the dispatcher of the base fixture, which they are built on.
    RoomService rooms{network, [] { return std::string(PlayerId); }};
    GameplayModel model;
    GameService game{network, model, [] { return std::string(PlayerId); }, dispatcher};

    // The player's own move, as the gameplay controller sends it.
    void SendCardPlayMessage(std::optional<std::string> card, std::optional<std::string> target,
                             PlayedCardType type) {
        // The model and the wire get the same body. No server answer is played here, so the
        // changes to hand and table that the test sees afterwards come from the player's side
        // alone.
        auto body =
            std::make_shared<const net::PlayBody>(card, target, PlayerId, rooms.CurrentRoomId(), type);
        model.CurrentPlayingUser().SetValue(PlayerId);
        model.PlayedCardByClient().SetValue(body);
        network.SendMessageRoomChannel(*body);
        Settle();
    }

    // Before the deal the model holds no hand. A null value reads as an empty one here, as it does
    // for the table below.
    Cards Hand() { return model.CardData().Value() ? model.CardData().Value()->cards : Cards(); }
    Table TableNow() { return model.TurnData().Value() ? *model.TurnData().Value() : Table(); }
};

TEST_F(MatchFlowTest, AJoinedMatchIsDealtPlayedAndResumedAfterTheBackground) {
    ConnectAndAuthenticate();
    game.Initialize();
    Publish(UserClient, R"({"event":2,"roomId":"r-7","roomType":"small"})");
    AcknowledgeSubscriptions(RoomClient);
    ASSERT_EQ(Published(RoomServer), Cards{"roomChannel.sayHello"});

    Publish(RoomClient, R"({"event":9,"roomId":"r-7","roomType":"small",
        "deckData":{"deckCount":24,"trump":"c6","trumpSuit":3},
        "nextUserData":{"nextUser":"u-1001","attackers":["u-1001"],"defender":"b-2","timeout":15000},
        "usersInfo":[{"userId":"u-1001","name":"Me"},{"userId":"b-2","name":"Bot","isBot":true}]})");
    Publish(RoomClient, R"({"event":4,"cards":["h6","s7","d8","c9","h10","s11"],"newCards":[]})");
    EXPECT_EQ(model.UsersInfo().Value()->size(), 2u);
    EXPECT_EQ(model.DeckData().Value()->trumpSuit, CardSuit::Clubs);
    EXPECT_EQ(model.NextUserData().Value()->nextUser, PlayerId);
    EXPECT_EQ(Hand().size(), 6u);

    SendCardPlayMessage("s7", std::nullopt, PlayedCardType::Attack);
    EXPECT_EQ(Hand(), (Cards{"h6", "d8", "c9", "h10", "s11"}));
    // The attack card lies open: its second code stays empty until a defence arrives.
    EXPECT_EQ(TableNow(), (Table{{"s7", ""}}));
    auto plays = PublishedBodies(RoomServer);
    // The greeting is the first body on this channel and the move the second, so plays[1] is the
    // move. The assertion guards that index.
    ASSERT_EQ(plays.size(), 2u);
    // The whole text is compared, so the order of the keys counts too. A target that is absent is
    // still written, as null, and Attack goes out as 1.
    EXPECT_EQ(plays[1].dump(), R"({"event":8,"eventName":"roomChannel.play","card":"s7","target":null,)"
                               R"("userId":"u-1001","roomId":"r-7","type":1})");

    // The bot beats s7 with s12. The event carries the table after the move, so the entry changes
    // from an open s7 to s7 defended by s12.
    Publish(RoomClient, R"({"event":7,"actionIndex":1,"roundIndex":0,
        "playedCardData":{"userId":"b-2","isBot":true,"type":2,"card":"s12"},
        "userData":{"userId":"b-2","status":0,"cardsCount":5},
        "deckData":{"deckCount":24,"trump":"c6","trumpSuit":3},
        "turnData":[{"card":"s7","defendedBy":"s12"}],
        "nextUserData":{"nextUser":"u-1001","attackers":["u-1001"],"defender":"b-2","timeout":15000}})");
    EXPECT_EQ(TableNow(), (Table{{"s7", "s12"}}));
    EXPECT_EQ(model.CurrentPlayingUser().Value(), "b-2");
    EXPECT_EQ(model.LastPlayedUserConnectionData().Value()->cardsCount, 5);

    // To the background and back: the streams are emptied, the room is subscribed again as a reconnect.
    network.UnsubscribeRoomChannel();
    network.ClearEventStream();
    Settle();
    // No new join is published here: the service subscribes to r-7 again with the room it already
    // knows.
    rooms.Reconnect();
    AcknowledgeSubscriptions(RoomClient);
    EXPECT_EQ(Published(RoomServer).back(), "roomChannel.sayHelloReconnect");
    Publish(RoomClient, R"({"event":37,"data":{"userCards":["h6","d8","c9","h10","s11"],
        "validCards":[{"canSwap":false,"card":"h10","targets":[]}],"attackCards":[{"card":"s7","defendedBy":"s12"}],
        "trump":"c6","trumpSuit":3,"deck":24,"attackers":["u-1001"],"defender":"b-2","nextUser":"u-1001",
        "timeout":9000,"roomId":"r-7","usersInfo":[{"userId":"u-1001"},{"userId":"b-2"}],
        "connectedUsers":["u-1001","b-2"],"users":["u-1001","b-2"]}})");
    EXPECT_EQ(Hand(), (Cards{"h6", "d8", "c9", "h10", "s11"}));
    EXPECT_EQ(TableNow(), (Table{{"s7", "s12"}}));
    // The earlier timeout was 15000, so 9000 can only have come from the snapshot.
    EXPECT_EQ(model.NextUserData().Value()->timeout, 9000);
    EXPECT_EQ(*model.ConnectedUsers().Value(), (Cards{"u-1001", "b-2"}));

    Publish(UserClient, R"({"event":32,"isWinner":true,"position":1,"prize":{"gold":200,"xp":15}})");
    ASSERT_NE(model.GameEndData().Value(), nullptr);
    EXPECT_EQ(model.GameEndData().Value()->prize.gold, 200);
}

} // namespace
} // namespace cardroom::match
