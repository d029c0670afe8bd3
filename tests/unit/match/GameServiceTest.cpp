/*
 * These tests check how the game service turns server events and the player's own moves into
 * changes of the gameplay model. A test puts a body on a network stream, or a move into the model,
 * drains the dispatcher and reads the model's properties. Own moves are applied to hand and table
 * at once, and the server's later message then replaces the table. The streams keep their last
 * value, so a service that starts late still receives the deal. The end of a round is remembered
 * in the model and decides whether the next own attack opens a new table.
 */
#include "match/DealVerifier.h"
#include "match/GameService.h"
#include "match/GameplayModel.h"
#include "net/bodies/GetCardsBody.h"
#include "net/bodies/PlayedCardBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/StartGameBody.h"
#include "net/bodies/ValidCardsReceiveBody.h"
#include "unit/match/RealtimeServerFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

namespace cardroom::match {
namespace {

using Events = net::WebsocketHandlingEvents;
using Cards = std::vector<std::string>;
using Table = std::vector<TurnDataCard>;

constexpr const char* Me = "u-1001";
constexpr const char* Bot = "b-2";

class GameServiceTest : public tests::RealtimeServerFixture {
protected:
    GameplayModel model;
    // The user id comes from a callback, so the service can be built without a session. The test
    // always answers with Me, which makes moves by Bot those of the opponent.
    GameService service{network, model, [] { return std::string(Me); }, dispatcher};

    // Stamps the event code into the body, publishes it as a shared constant object and drains the
    // queue, so the model can be checked as soon as this returns.
    template <class TBody> void Receive(Events code, TBody body) {
        body.evnt = static_cast<std::int32_t>(code);
        network.EventStreamOf(code).SetValue(std::make_shared<const TBody>(std::move(body)));
        dispatcher.Drain();
    }

    void Deal(Cards hand) {
        net::GetCardsBody cards;
        cards.cards = std::move(hand);
        Receive(Events::GetCards, cards);
    }

    static net::PlayedCardBody Played(std::string userId, PlayedCardType type, std::string card, Table table,
                                      std::optional<RoundEndData> roundEnd = std::nullopt) {
        net::PlayedCardBody body;
        body.playedCardData = PlayedCardData(std::move(userId), false, type, std::move(card));
        // The id is read back from the card data because the parameter was moved from in the line
        // above.
        body.userData = UserConnectionData{body.playedCardData.userId, UserStatus::Connected, 5};
        body.deckData = DeckData(12, "c6", CardSuit::Clubs, std::nullopt);
        body.turnData = std::move(table);
        body.roundEndData = std::move(roundEnd);
        body.nextUserData = NextUserData(Bot, {Me}, Bot, 15000);
        return body;
    }

    // What the gameplay controller does for the player's own move (before publishing it).
    void PlayOwn(PlayedCardType type, std::optional<std::string> card,
                 std::optional<std::string> target = {}) {
        // The player is named as the one moving before the move is published, so both values are
        // in place when the queued handler runs.
        model.CurrentPlayingUser().SetValue(Me);
        model.PlayedCardByClient().SetValue(
            std::make_shared<const net::PlayBody>(card, target, Me, "r-7", type));
        dispatcher.Drain();
    }

    // No hand yet and an empty hand both come back as an empty list. Where the difference matters,
    // tests look at the property's pointer instead.
    Cards Hand() { return model.CardData().Value() ? model.CardData().Value()->cards : Cards(); }
    Table TableNow() { return model.TurnData().Value() ? *model.TurnData().Value() : Table(); }
};

TEST_F(GameServiceTest, AFirstDealThatArrivedWhileTheSceneWasLoadingIsAppliedWhenTheServiceStarts) {
    net::StartGameBody start;
    start.usersInfo = {match::UserInfo{.userId = Me}, match::UserInfo{.userId = Bot}};
    start.nextUserData = NextUserData(Me, {Me}, Bot, 15000);
    start.deckData = DeckData(24, "c6", CardSuit::Clubs, std::nullopt);
    network.EventStreamOf(Events::OpenFirstCard).SetValue(std::make_shared<const net::StartGameBody>(start));
    net::GetCardsBody cards;
    cards.cards = {"h6", "s7"};
    cards.newCards = {"h6", "s7"};
    network.EventStreamOf(Events::GetCards).SetValue(std::make_shared<const net::GetCardsBody>(cards));
    dispatcher.Drain();
    // Nothing has been written yet, although both messages are already in their streams and the
    // queue is empty: the model depends on the service being initialized.
    ASSERT_EQ(model.DeckData().Value(), nullptr);

    service.Initialize();
    // The values replayed on subscribing are queued too, so they need this drain to reach the
    // model.
    dispatcher.Drain();

    ASSERT_NE(model.UsersInfo().Value(), nullptr);
    EXPECT_EQ(model.UsersInfo().Value()->size(), 2u);
    EXPECT_EQ(model.NextUserData().Value()->nextUser, Me);
    EXPECT_EQ(model.DeckData().Value()->deckCount, 24);
    EXPECT_EQ(Hand(), (Cards{"h6", "s7"}));
    EXPECT_EQ(model.CardData().Value()->newCards, (Cards{"h6", "s7"}));
}

TEST_F(GameServiceTest, ADealAndItsHandReplayedToALateServiceAreVerifiedAtTheReveal) {
    // Fixed strings give the same deck on each run, so the hand and trump derived below always fit
    // the commitment.
    const std::string seed(64, '7');
    const std::string salt(64, 'a');
    const auto deck = DealVerifier::Shuffled(seed);
    ASSERT_TRUE(deck.has_value());
    const Cards hand(deck->begin(), deck->begin() + 6); // seat 0 of two
    // Two hands of six use the positions 0 to 11, so position 12 holds the first card left after
    // the deal.
    const std::string trump = (*deck)[12];
    // The position of a letter here is used as the number of its suit, so H gives 0 and C gives 3.
    // The order must match that of CardSuit.
    static constexpr std::string_view kSuits = "HSDC";

    net::StartGameBody start;
    start.usersInfo = {match::UserInfo{.userId = Me}, match::UserInfo{.userId = Bot}};
    start.nextUserData = NextUserData(Me, {Me}, Bot, 15000);
    start.deckData = DeckData(24, trump, static_cast<CardSuit>(kSuits.find(trump.back())), std::nullopt);
    // The start message carries only the commitment. The seed and salt follow with the last card,
    // and until then the deal can't be checked.
    start.dealHash = DealVerifier::Commitment(seed, salt);
    network.EventStreamOf(Events::OpenFirstCard).SetValue(std::make_shared<const net::StartGameBody>(start));
    net::GetCardsBody cards;
    cards.cards = hand;
    cards.newCards = hand;
    network.EventStreamOf(Events::GetCards).SetValue(std::make_shared<const net::GetCardsBody>(cards));
    dispatcher.Drain();

    service.Initialize();
    dispatcher.Drain();
    // Pending shows that the replayed messages were enough to prepare the check. If the hand or
    // the hash had been missed, the reveal below would have nothing to compare.
    ASSERT_EQ(model.DealCheck().Value(), DealVerification::Pending);

    // The card and table don't matter here. This message serves to carry the seed and salt from
    // which the deck can be built again.
    auto last = Played(Bot, PlayedCardType::Attack, "", Table{});
    last.dealSeed = seed;
    last.dealSalt = salt;
    Receive(Events::PlayedCard, last);

    EXPECT_EQ(model.DealCheck().Value(), DealVerification::Verified);
}

TEST_F(GameServiceTest, APlayedCardWritesTheModelInItsFixedOrder) {
    service.Initialize();
    std::vector<std::string> order;
    // Declared after the list it writes to, so the subscriptions end before the list is destroyed.
    engine::DisposableGroup observers;
    auto watch = [&](const auto& property, const char* name) {
        // A property hands its current value to a new subscriber. Skip(1) drops that one, so only
        // writes caused by the event are recorded.
        observers +=
            property.AsObservable().Skip(1).Subscribe([&order, name](const auto&) { order.push_back(name); });
    };
    watch(model.CurrentPlayingUser(), "CurrentPlayingUser");
    watch(model.LastPlayedUserConnectionData(), "LastPlayedUserConnectionData");
    watch(model.DeckData(), "DeckData");
    watch(model.PlayedCardByServer(), "PlayedCardByServer");
    watch(model.TurnData(), "TurnData");
    watch(model.RoundEndData(), "RoundEndData");
    watch(model.NextUserData(), "NextUserData");

    Receive(Events::PlayedCard,
            Played(Bot, PlayedCardType::Attack, "h6", {{"h6", ""}}, RoundEndData{.cases = "bita"}));

    // NextUserData comes last, so code that reacts to the change of turn finds the table, deck and
    // round end already up to date.
    EXPECT_EQ(order,
              (std::vector<std::string>{"CurrentPlayingUser", "LastPlayedUserConnectionData", "DeckData",
                                        "PlayedCardByServer", "TurnData", "RoundEndData", "NextUserData"}));
    EXPECT_EQ(model.CurrentPlayingUser().Value(), Bot);
    EXPECT_EQ(model.PlayedCardByServer().Value()->card, "h6");
    EXPECT_EQ(model.RoundEndData().Value()->cases, "bita");
}

TEST_F(GameServiceTest, TheServersConfirmationOfAnOwnAttackReplacesTheTableAndLeavesTheHandAlone) {
    service.Initialize();
    Deal({"h6", "s7", "d8"});
    int handNotices = 0;
    auto subscription =
        model.CardData().AsObservable().Skip(1).Subscribe([&](const auto&) { ++handNotices; });

    PlayOwn(PlayedCardType::Attack, "s7");
    // The own move takes effect before the server has answered: the card leaves the hand and lies
    // on the table.
    EXPECT_EQ(Hand(), (Cards{"h6", "d8"}));
    EXPECT_EQ(TableNow(), (Table{{"s7", ""}}));

    // The server's table has a second card. Adding it to the local one would show s7 twice, so the
    // result proves that the table is replaced.
    Receive(Events::PlayedCard, Played(Me, PlayedCardType::Attack, "s7", {{"s7", ""}, {"c9", ""}}));
    EXPECT_EQ(TableNow(), (Table{{"s7", ""}, {"c9", ""}}));
    EXPECT_EQ(Hand(), (Cards{"h6", "d8"}));
    // The one notice comes from the own attack. The confirmation must not write the hand again,
    // not even with the same cards.
    EXPECT_EQ(handNotices, 1);
}

TEST_F(GameServiceTest, TheFirstOwnAttackAfterARoundEndedStartsATableOfOneCard) {
    service.Initialize();
    Deal({"h6", "s7"});
    // The round ends with two beaten pairs still in the table data, which is what the next attack
    // must not build on.
    Receive(Events::PlayedCard, Played(Bot, PlayedCardType::Defence, "h10", {{"c6", "h10"}, {"c7", "c9"}},
                                       RoundEndData{.cases = "bita", .defender = Bot}));

    PlayOwn(PlayedCardType::Attack, "h6");

    // One card and not three: the ended round makes the service start afresh, whereas an attack in
    // a running round is added to the table.
    EXPECT_EQ(TableNow(), (Table{{"h6", ""}}));
}

TEST_F(GameServiceTest, AMoveThatDoesNotEndTheRoundRightAfterOneThatDidEmptiesRoundEndData) {
    service.Initialize();
    std::vector<bool> seen;
    auto subscription =
        model.RoundEndData()
            .AsObservable()
            .ObserveOnMainThread(dispatcher)
            .Subscribe([&](const RoundEndDataPtr& value) { seen.push_back(value != nullptr); });
    Receive(Events::PlayedCard, Played(Bot, PlayedCardType::Take, "", {}, RoundEndData{.cases = "collect"}));
    Receive(Events::PlayedCard, Played(Bot, PlayedCardType::Attack, "h6", {{"h6", ""}}));
    dispatcher.Drain();

    EXPECT_EQ(model.RoundEndData().Value(), nullptr);
    // The first false is the empty value at subscription, true is the collected round, and the
    // last false is the attack that followed. Without that reset, the next own attack would be
    // taken for the start of a round.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(GameServiceTest, OwnMovesChangeTheHandAndTheTableByTheirType) {
    struct Case {
        const char* name;
        PlayedCardType type;
        std::optional<std::string> card;
        std::optional<std::string> target;
        Cards hand;
        Table table;
    };
    const Case cases[] = {
        {"attack", PlayedCardType::Attack, "s7", {}, {"h6", "d8"}, {{"c6", "c9"}, {"s7", ""}}},
        {"swap", PlayedCardType::Swapped, "s7", {}, {"h6", "d8"}, {{"c6", "c9"}, {"s7", ""}}},
        {"defence", PlayedCardType::Defence, "s7", "c6", {"h6", "d8"}, {{"c6", "s7"}}},
        {"take", PlayedCardType::Take, {}, {}, {"h6", "s7", "d8"}, {{"c6", "c9"}}},
        {"pass", PlayedCardType::Pass, {}, {}, {"h6", "s7", "d8"}, {{"c6", "c9"}}},
    };
    service.Initialize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one service and model, so the hand and the table are set anew each time.
        Deal({"h6", "s7", "d8"});
        // Defence needs an uncovered c6 to beat. The other cases start with c6 already beaten by
        // c9, which shows that the existing pair is kept.
        Receive(Events::PlayedCard, Played(Bot, PlayedCardType::Attack, "c6",
                                           {{"c6", c.type == PlayedCardType::Defence ? "" : "c9"}}));
        PlayOwn(c.type, c.card, c.target);
        EXPECT_EQ(Hand(), c.hand);
        EXPECT_EQ(TableNow(), c.table);
    }
}

TEST_F(GameServiceTest, AnOwnMoveOfAnUnknownTypeIsAnError) {
    service.Initialize();
    // Built as a valid attack and then given a type number outside the known ones, as the
    // constructor takes the enum.
    auto body = std::make_shared<net::PlayBody>("h6", std::nullopt, Me, "r-7", PlayedCardType::Attack);
    body->type = 9;
    model.PlayedCardByClient().SetValue(body);
    try {
        // The error comes out of the drain and not out of SetValue, because the handler runs from
        // the queue. The message has to name the type field.
        dispatcher.Drain();
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("type"), std::string::npos) << error.what();
    }
    // The failed move leaves no half-made change on the table.
    EXPECT_EQ(model.TurnData().Value(), nullptr);
}

TEST_F(GameServiceTest, AReconnectStateRestoresTheTableTheHandThePlayersAndWhoIsConnected) {
    service.Initialize();
    // Sent first, while the model is still empty, so any write caused by it would be visible.
    Receive(Events::ReconnectGameState, net::ReconnectGameStateBody{});
    EXPECT_EQ(model.UsersInfo().Value(), nullptr) << "a state without data is ignored";

    ReconnectGameStateData data;
    data.userCards = {"h6", "s7"};
    data.validCards = {ValidCardData(false, "s7", Cards{"s6"})};
    data.attackCards = {{"s6", ""}};
    data.trump = "c6";
    data.trumpSuit = CardSuit::Clubs;
    data.deck = 9;
    data.attackers = {Bot};
    data.defender = Me;
    data.nextUser = Me;
    data.timeout = 12000;
    data.usersInfo = {match::UserInfo{.userId = Me}, match::UserInfo{.userId = Bot}};
    data.connectedUsers = {Me};
    data.users = {Me, Bot};
    net::ReconnectGameStateBody body;
    body.data = data;
    Receive(Events::ReconnectGameState, body);

    EXPECT_EQ(model.UsersInfo().Value()->size(), 2u);
    // Four separate fields of the state are put together here: the next user, the attackers, the
    // defender and the timeout, in that order.
    EXPECT_EQ(*model.NextUserData().Value(), NextUserData(Me, {Bot}, Me, 12000));
    EXPECT_EQ(*model.Users().Value(), (Cards{Me, Bot}));
    EXPECT_EQ(*model.ConnectedUsers().Value(), Cards{Me});
    EXPECT_EQ(*model.DeckData().Value(), DeckData(9, "c6", CardSuit::Clubs, std::nullopt));
    EXPECT_EQ(TableNow(), (Table{{"s6", ""}}));
    // The restored hand has no new cards, in contrast to a deal, so nothing marks these cards as
    // just received.
    EXPECT_EQ(*model.CardData().Value(), UserCardData({"h6", "s7"}, std::nullopt));
    EXPECT_EQ(model.ValidCards().Value()->at(0).card, "s7");
}

TEST_F(GameServiceTest, AnOwnDefenceAfterAReconnectIntoARunningRoundBeatsTheResumedTable) {
    // Given the last move seen before the background ended a round, and the next round running on return.
    service.Initialize();
    Deal({"h6", "s9"});
    // This leaves a round end in the model. If it outlived the reconnect, the service would treat
    // the player's next move as the first of a new round.
    Receive(Events::PlayedCard, Played(Bot, PlayedCardType::Take, "", {}, RoundEndData{.cases = "collect"}));
    ReconnectGameStateData data;
    data.userCards = {"h6", "s9"};
    data.attackCards = {{"s7", ""}};
    data.nextUser = Me;
    data.defender = Me;
    net::ReconnectGameStateBody body;
    body.data = data;
    Receive(Events::ReconnectGameState, body);

    // When the player defends against the resumed attack.
    PlayOwn(PlayedCardType::Defence, "s9", "s7");

    // Then the defence lies on the resumed table: the reconnect state is the running round, not a new one.
    EXPECT_EQ(model.RoundEndData().Value(), nullptr);
    // The defence needs s7 on the table as its target, so the pair can only come out if the
    // resumed table was kept.
    EXPECT_EQ(TableNow(), (Table{{"s7", "s9"}}));
}

TEST_F(GameServiceTest, ADisposedServiceWritesNothingMore) {
    service.Initialize();
    service.Dispose();
    // Both ways in are tried after disposal, a server message and an own move. The helpers write
    // to the stream and to the move properties themselves, so the checks look at the hand and the
    // table, which are left to the service.
    Deal({"h6"});
    PlayOwn(PlayedCardType::Attack, "h6");
    EXPECT_EQ(model.CardData().Value(), nullptr);
    EXPECT_EQ(model.TurnData().Value(), nullptr);
}

} // namespace
} // namespace cardroom::match
