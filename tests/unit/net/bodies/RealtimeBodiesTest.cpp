#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/FindRoomBody.h"
#include "net/bodies/GameEndBody.h"
#include "net/bodies/GetCardsBody.h"
#include "net/bodies/JoinRoomBody.h"
#include "net/bodies/LeaveUserBody.h"
#include "net/bodies/PlayBody.h"
#include "net/bodies/PlayedCardBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/ReplayBody.h"
#include "net/bodies/RoomSayHelloBody.h"
#include "net/bodies/StartGameBody.h"
#include "net/bodies/ValidCardsBody.h"
#include "net/bodies/ValidCardsReceiveBody.h"
#include "net/bodies/WelcomeBody.h"
#include "net/bodies/WelcomeUserCallbackBody.h"
#include "unit/net/WireFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace cardroom::net {
namespace {

using engine::json::Parse;
using match::PlayedCardType;
using tests::WireFixture;

std::string Text(const BaseWebsocketBody& body) {
    // What a publication carries: the body written through its own class.
    return engine::json::DumpText(body.ToJsonObject());
}

TEST(RealtimeSentBodies, EveryBodyWritesItsCodeNameAndKeysAsItsFixture) {
    const std::vector<std::pair<std::string, std::shared_ptr<BaseWebsocketBody>>> cases = {
        {"realtime/WelcomeBody.json", std::make_shared<WelcomeBody>()},
        {"realtime/FindRoomBody.json", std::make_shared<FindRoomBody>("u-1001", "medium")},
        {"realtime/PlayBody.attack.json",
         std::make_shared<PlayBody>("s9", std::nullopt, "u-1001", "r-77", PlayedCardType::Attack)},
        {"realtime/PlayBody.defence.json",
         std::make_shared<PlayBody>("sK", "s9", "u-1001", "r-77", PlayedCardType::Defence)},
        {"realtime/PlayBody.take.json",
         std::make_shared<PlayBody>(std::nullopt, std::nullopt, "u-1001", "r-77", PlayedCardType::Take)},
        {"realtime/ValidCardsBody.json", std::make_shared<ValidCardsBody>("r-77", "u-1001")},
        {"realtime/LeaveUserBody.json", std::make_shared<LeaveUserBody>("r-77", "u-1001")},
        {"realtime/ReplayBody.json", std::make_shared<ReplayBody>("r-77", "u-1001")},
        {"realtime/RoomSayHelloBody.sayHello.json",
         std::make_shared<RoomSayHelloBody>(RoomSayHelloBody::SayHello("r-77", "u-1001"))},
        {"realtime/RoomSayHelloBody.sayHelloReconnect.json",
         std::make_shared<RoomSayHelloBody>(RoomSayHelloBody::SayHelloReconnect("r-77", "u-1001"))},
    };
    for (const auto& [fixture, body] : cases) {
        SCOPED_TRACE(fixture);
        EXPECT_EQ(Text(*body), WireFixture(fixture));
    }
}

TEST(RealtimeSentBodies, APlayNamesItsMoveInTextAndAsTheEnumeration) {
    PlayBody play("sK", "s9", "u-1001", "r-77", PlayedCardType::Defence);
    EXPECT_EQ(play.PlayedCardType(), PlayedCardType::Defence);
    EXPECT_EQ(play.ToString(),
              "UsersPlayedCard -> Card: sK, Target: s9, UserId: u-1001, RoomId:  r-77, Type: 2");
    PlayBody pass(std::nullopt, std::nullopt, "u-1001", "r-77", PlayedCardType::Pass);
    EXPECT_EQ(pass.ToString(), "UsersPlayedCard -> Card: , Target: , UserId: u-1001, RoomId:  r-77, Type: 5");
}

TEST(RealtimeReceivedBodies, SmallBodiesDecodeFromTheirFixtures) {
    auto join = Parse<JoinRoomBody>(WireFixture("realtime/JoinRoomBody.json"));
    ASSERT_TRUE(join) << join.error();
    EXPECT_EQ(join->evnt, 2);
    EXPECT_EQ(join->roomId, "r-77");
    EXPECT_EQ(join->roomType, "small");

    auto cards = Parse<GetCardsBody>(WireFixture("realtime/GetCardsBody.json"));
    ASSERT_TRUE(cards) << cards.error();
    EXPECT_EQ(cards->cards, (std::vector<std::string>{"h6", "s9", "dQ", "c10", "hA", "sK"}));
    EXPECT_EQ(cards->newCards, (std::vector<std::string>{"hA", "sK"}));

    auto valid = Parse<ValidCardsReceiveBody>(WireFixture("realtime/ValidCardsReceiveBody.json"));
    ASSERT_TRUE(valid) << valid.error();
    ASSERT_EQ(valid->cards.size(), 3u);
    EXPECT_EQ(valid->cards[0], match::ValidCardData(true, "s9", std::vector<std::string>{"h9"}));
    EXPECT_EQ(valid->cards[1].targets, std::vector<std::string>{});
    EXPECT_FALSE(valid->cards[2].targets.has_value());

    auto allow = Parse<AllowPlayBody>(WireFixture("realtime/AllowPlayBody.json"));
    ASSERT_TRUE(allow) << allow.error();
    EXPECT_EQ(allow->ToString(), "AllowPlay: False, RoomType: big, Message: 1");

    auto leave = Parse<BaseWebsocketReceiveBody>(WireFixture("realtime/ForceLeaveUser.json"));
    ASSERT_TRUE(leave) << leave.error();
    EXPECT_EQ(leave->ToString(), "Event: 27");

    auto end = Parse<GameEndBody>(WireFixture("realtime/GameEndBody.json"));
    ASSERT_TRUE(end) << end.error();
    EXPECT_TRUE(end->isWinner);
    EXPECT_EQ(end->position, 1);
    EXPECT_EQ(end->prize.gold, 900);
    EXPECT_FALSE(end->prize.HasSilver());
    EXPECT_FALSE(end->prize.HasXp());
}

TEST(RealtimeReceivedBodies, TheWelcomeAnswerNamesARoomToRejoinOrNone) {
    auto room = Parse<WelcomeUserCallbackBody>(WireFixture("realtime/WelcomeUserCallbackBody.room.json"));
    ASSERT_TRUE(room) << room.error();
    ASSERT_TRUE(room->data.has_value());
    EXPECT_EQ(room->data->joinRoom, "r-77");
    EXPECT_EQ(room->ToString(), "Event: 14, JoinRoom: Id:r-77, Type: big");

    auto lobby = Parse<WelcomeUserCallbackBody>(WireFixture("realtime/WelcomeUserCallbackBody.lobby.json"));
    ASSERT_TRUE(lobby) << lobby.error();
    EXPECT_FALSE(lobby->data.has_value());
    EXPECT_EQ(lobby->ToString(), "Event: 14, JoinRoom: ");
}

TEST(RealtimeReceivedBodies, APlayedCardCarriesTheMoveTheTableTheDeckAndTheNextPlayer) {
    auto played = Parse<PlayedCardBody>(WireFixture("realtime/PlayedCardBody.json"));
    ASSERT_TRUE(played) << played.error();
    const auto& p = played.value();
    EXPECT_EQ(p.evnt, 7);
    EXPECT_EQ(p.actionIndex, 12);
    EXPECT_EQ(p.roundIndex, 3);
    EXPECT_EQ(p.nextUserData, match::NextUserData("u-1002", {"u-1001", "u-1003"}, "u-1002", 15000));
    EXPECT_EQ(p.playedCardData, match::PlayedCardData("u-1001", false, PlayedCardType::Attack, "s9"));
    EXPECT_EQ(p.turnData, (std::vector<match::TurnDataCard>{{"h9", "hQ"}, {"s9", ""}}));
    EXPECT_FALSE(p.roundEndData.has_value());
    EXPECT_EQ(p.deckData,
              match::DeckData(14, "c7", match::CardSuit::Clubs, std::vector<match::DeckDataUser>{}));
    EXPECT_EQ(p.userData, (match::UserConnectionData{"u-1001", match::UserStatus::Connected, 4}));

    auto roundEnd = Parse<PlayedCardBody>(WireFixture("realtime/PlayedCardBody.roundEnd.json"));
    ASSERT_TRUE(roundEnd) << roundEnd.error();
    const auto& r = roundEnd.value();
    EXPECT_EQ(r.playedCardData.type, PlayedCardType::Take);
    EXPECT_FALSE(r.playedCardData.HasCard());
    EXPECT_EQ(r.playedCardData.card, "");
    ASSERT_TRUE(r.roundEndData.has_value());
    EXPECT_EQ(r.roundEndData->cases, "collect");
    EXPECT_EQ(r.roundEndData->defender, "u-1002");
    EXPECT_FALSE(r.roundEndData->gameEnded);
    ASSERT_TRUE(r.deckData.users.has_value());
    EXPECT_EQ(r.deckData.users->at(0), match::DeckDataUser(2, 6, "u-1001"));
    EXPECT_EQ(r.userData.status, match::UserStatus::Disconnected);
}

TEST(RealtimeReceivedBodies, TheFirstDealAndTheReconnectStateCarryThePlayersAtTheTable) {
    auto start = Parse<StartGameBody>(WireFixture("realtime/StartGameBody.json"));
    ASSERT_TRUE(start) << start.error();
    EXPECT_FALSE(start->deckData.users.has_value());
    EXPECT_EQ(start->deckData.trumpSuit, match::CardSuit::Clubs);
    ASSERT_EQ(start->usersInfo.size(), 2u);
    EXPECT_EQ(start->usersInfo[0].name, "Иван Петров");
    EXPECT_FALSE(start->usersInfo[0].gender.has_value());
    EXPECT_EQ(start->usersInfo[1].gender, std::optional<std::int32_t>(1));
    EXPECT_TRUE(start->usersInfo[1].isBot);
    EXPECT_EQ(start->usersInfo[1].rate, 1200);
    EXPECT_EQ(start->roomType, "small");

    auto reconnect = Parse<ReconnectGameStateBody>(WireFixture("realtime/ReconnectGameStateBody.json"));
    ASSERT_TRUE(reconnect) << reconnect.error();
    ASSERT_TRUE(reconnect->data.has_value());
    const auto& d = *reconnect->data;
    EXPECT_EQ(d.userCards, (std::vector<std::string>{"h6", "dQ", "c10"}));
    ASSERT_EQ(d.validCards.size(), 1u);
    EXPECT_EQ(d.validCards[0].targets, std::vector<std::string>{"d9"});
    EXPECT_EQ(d.attackCards, (std::vector<match::TurnDataCard>{{"d9", ""}, {"h9", "hQ"}}));
    EXPECT_EQ(d.trump, "c7");
    EXPECT_EQ(d.deck, 6);
    EXPECT_EQ(d.defender, "u-1001");
    EXPECT_EQ(d.nextUser, "u-1001");
    EXPECT_FLOAT_EQ(d.timeout, 12500.5f);
    EXPECT_EQ(d.connectedUsers, (std::vector<std::string>{"u-1001", "u-1003"}));
    ASSERT_EQ(d.usersInfo.size(), 1u);
    EXPECT_EQ(d.usersInfo[0].gender, std::optional<std::int32_t>(0));
}

TEST(RealtimeReceivedBodies, APayloadOfTheWrongShapeFailsInsteadOfYieldingAHalfBody) {
    EXPECT_FALSE(Parse<PlayedCardBody>(R"({"event":7,"turnData":{"card":"h9"}})"));
    EXPECT_FALSE(Parse<PlayedCardBody>(R"({"event":7,"actionIndex":"12"})"));
    EXPECT_FALSE(Parse<ValidCardsReceiveBody>(R"({"event":5,"cards":[{"card":7}]})"));
    EXPECT_FALSE(Parse<AllowPlayBody>(R"({"event":21,"allowPlay":"yes"})"));
    EXPECT_FALSE(Parse<JoinRoomBody>(R"([2,"r-77"])"));
    EXPECT_FALSE(Parse<JoinRoomBody>(R"({"event":2.5})"));
}

} // namespace
} // namespace cardroom::net
