/*
 * Drives the match service through whole games and checks what it publishes, what it stores and
 * what it does to balances. Most tests sign a user in, seat him with SeatAndDeal, send messages as
 * a client would and then look through the outbox by event code. Nothing happens by itself: bots,
 * time limits and pauses act when the test advances the manual clock. The cases cover normal play,
 * refusals, leaving, dropping out, restarts and the order of the hands.
 */
#include "MatchHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace cardroom::server;
using gametest::MatchHarness;

namespace {

// Codes the tests look for in the outbox. Requests sent to the service carry their numbers in
// place.
constexpr int kJoinRoom = 2, kGetCards = 4, kValidCards = 5, kPlayedCard = 7, kOpenFirstCard = 9,
              kWelcome = 14, kAllowPlay = 21, kForceLeave = 27, kGameEnd = 32, kReconnect = 37;

// Seats the user at a small table with bots and greets it, so the game is dealt.
std::string SeatAndDeal(MatchHarness& h, const std::string& user, const std::string& type = "small") {
    h.FindRoom(user, type);
    // Must run before the greeting, as the deal needs the bots in the free seats. A test that sets
    // a longer fill delay cannot use this helper and advances the clock itself.
    h.scheduler.RunDue();
    const std::string room = h.JoinedRoom(user);
    h.SayHello(user, room);
    return room;
}

// Whether the codes are in the order players hold their cards: each suit one group with its ranks rising,
// the trump suit's group last.
bool InHandOrder(const nlohmann::json& codes, char trump) {
    // The suit is the last character and the rank everything before it, because "10" takes two:
    // "10H" splits into rank index 4 and suit H.
    static const std::string kRanks[] = {"6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    std::string suitsSeen;
    int lastRank = -1;
    for (const auto& code : codes) {
        const std::string text = code.get<std::string>();
        const char suit = text.back();
        const int rank = static_cast<int>(
            std::find(std::begin(kRanks), std::end(kRanks), text.substr(0, text.size() - 1)) -
            std::begin(kRanks));
        // A suit change opens a new group, and the rank comparison starts afresh. With clubs as
        // trump, 7H 9H 6S KC passes, while 7H 6S 9H fails at the second heart group.
        if (suitsSeen.empty() || suitsSeen.back() != suit) {
            if (suitsSeen.find(suit) != std::string::npos) {
                return false; // a suit split in two groups
            }
            suitsSeen.push_back(suit);
        } else if (rank <= lastRank) {
            return false;
        }
        lastRank = rank;
    }
    // A hand without trumps, or with no cards at all, is in order.
    return suitsSeen.find(trump) == std::string::npos || suitsSeen.back() == trump;
}

} // namespace

TEST(MatchService, AGameAgainstBotsRunsFromFindRoomToGameEndAndSettlesThePrize) {
    MatchHarness h;
    const std::string user = h.SignIn("alice");
    const auto before = h.store->Balance(user);

    h.FindRoom(user, "small");
    const auto allow = h.outbox.UserEvents(user, kAllowPlay);
    ASSERT_EQ(allow.size(), 1u);
    EXPECT_TRUE(allow[0]["allowPlay"].get<bool>());
    EXPECT_EQ(allow[0]["roomType"], "small");
    const std::string room = h.JoinedRoom(user);
    ASSERT_FALSE(room.empty());
    // The stake of 100 is taken when the user gets the seat, before any card is dealt.
    EXPECT_EQ(h.store->Balance(user).gold, before.gold - 100);
    EXPECT_TRUE(h.service->IsSeated(user, room));

    h.scheduler.RunDue(); // bots take the free seats
    EXPECT_TRUE(h.outbox.RoomEvents(room, kOpenFirstCard).empty()) << "the deal waits for the greeting";
    h.SayHello(user, room);
    const auto first = h.outbox.RoomEvents(room, kOpenFirstCard);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["usersInfo"].size(), 4u);
    EXPECT_EQ(first[0]["roomId"], room);
    // Four hands of six leave twelve of the 36 cards, the trump card among them.
    EXPECT_EQ(first[0]["deckData"]["deckCount"], 36 - 24);
    const auto cards = h.outbox.UserEvents(user, kGetCards);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]["cards"].size(), 6u);
    // In the opening hand every card is new, so both lists must match.
    EXPECT_EQ(cards[0]["newCards"], cards[0]["cards"]);

    h.PlayUntilOut(user);
    const auto ends = h.outbox.UserEvents(user, kGameEnd);
    ASSERT_EQ(ends.size(), 1u);
    const int position = ends[0]["position"];
    const int prize = ends[0]["prize"]["gold"];
    // Of the four places only the last is not a win.
    EXPECT_EQ(ends[0]["isWinner"].get<bool>(), position < 4);
    // The place depends on how the game went, so the expected prize is worked out from the place
    // reported and not written as a fixed number.
    EXPECT_EQ(prize, api::Economy::PrizeOf(400, 10, position, 1, 4));
    EXPECT_GT(ends[0]["prize"]["xp"].get<int>(), 0);
    // The stake goes once and the prize comes once: from 10,000 gold the user ends with 9,900 plus
    // the prize.
    EXPECT_EQ(h.store->Balance(user).gold, before.gold - 100 + prize);
    const auto stats = h.store->FindUser(user)->statistics;
    EXPECT_EQ(stats.Total(), 1);

    h.scheduler.Advance(std::chrono::minutes(30)); // the bots finish the table
    const auto played = h.outbox.RoomEvents(room, kPlayedCard);
    ASSERT_FALSE(played.empty());
    // Checked only after the clock has run on, because the user can be out while the others still
    // play.
    EXPECT_TRUE(played.back()["roundEndData"]["gameEnded"].get<bool>());
    EXPECT_EQ(h.service->TableCount(), 0u);
    // The table is gone from memory by now, but its outcome stays in the store.
    EXPECT_EQ(h.store->GameState(room), "finished");
}

TEST(MatchService, EveryPlayedCardCarriesTheTableDeckMoverAndNextPlayer) {
    MatchHarness h;
    const std::string user = h.SignIn("bob");
    const std::string room = SeatAndDeal(h, user);
    h.PlayUntilOut(user);
    // Counts the round ends so the test cannot pass without having looked at one.
    int roundEnds = 0;
    for (const auto& played : h.outbox.RoomEvents(room, kPlayedCard)) {
        EXPECT_TRUE(played.contains("playedCardData"));
        EXPECT_TRUE(played["turnData"].is_array());
        EXPECT_TRUE(played["deckData"].contains("deckCount"));
        // The mover is named in two parts of the message, and they must agree.
        EXPECT_EQ(played["userData"]["userId"], played["playedCardData"]["userId"]);
        EXPECT_GT(played["actionIndex"].get<int>(), 0);
        if (!played["roundEndData"].is_null()) {
            ++roundEnds;
            const std::string cases = played["roundEndData"]["cases"];
            EXPECT_TRUE(cases == "bita" || cases == "collect");
        } else {
            // Inside a round somebody must be next. At a round end this test asks nothing of
            // nextUserData.
            EXPECT_FALSE(played["nextUserData"]["nextUser"].get<std::string>().empty());
        }
    }
    EXPECT_GT(roundEnds, 0);
}

TEST(MatchService, ARoomRequestIsRefusedWithTheReason) {
    struct Case {
        const char* roomType;
        std::int64_t gold;
        std::int64_t silver;
        int message;
    };
    const Case cases[] = {
        {"small", 99, 500, 1},      // gold short of the stake
        {"bonus", 10'000, 10, 3},   // silver short of the bonus stake
        {"medium", 10'000, 500, 2}, // level 1 below the minimum of 3
        {"huge", 10'000, 500, 5},   // no such room
    };
    for (const Case& c : cases) {
        // A new harness for each case, so that balances and messages do not carry over.
        MatchHarness h;
        const std::string user = h.SignIn("carol");
        const auto balance = h.store->Balance(user);
        // ChangeCurrency takes a difference, not a target: from 10,000 gold, reaching 99 takes a
        // change of -9,901.
        h.store->ChangeCurrency(user, storage::Currency::Gold, c.gold - balance.gold, "debug", "", 0);
        h.store->ChangeCurrency(user, storage::Currency::Silver, c.silver - balance.silver, "debug", "", 0);
        h.FindRoom(user, c.roomType);
        const auto allow = h.outbox.UserEvents(user, kAllowPlay);
        ASSERT_EQ(allow.size(), 1u) << c.roomType;
        EXPECT_FALSE(allow[0]["allowPlay"].get<bool>()) << c.roomType;
        EXPECT_EQ(allow[0]["message"], c.message) << c.roomType;
        // The refusal is the whole answer; no join may follow it.
        EXPECT_TRUE(h.outbox.UserEvents(user, kJoinRoom).empty());
        EXPECT_EQ(h.store->Balance(user).gold, c.gold) << "nothing is taken";
    }
}

TEST(MatchService, LeavingMidGameForfeitsTheStakeAndABotFinishesTheSeat) {
    MatchHarness h;
    const std::string user = h.SignIn("dave");
    const auto before = h.store->Balance(user);
    const std::string room = SeatAndDeal(h, user);

    h.UserSays(user,
               {{"event", 27}, {"eventName", "userChannel.leaveUser"}, {"roomId", room}, {"userId", user}});
    // Leaving is confirmed to the user, his seat is given up and he is taken off the room's
    // channel.
    EXPECT_EQ(h.outbox.UserEvents(user, kForceLeave).size(), 1u);
    EXPECT_FALSE(h.service->IsSeated(user, room));
    ASSERT_FALSE(h.outbox.removed.empty());
    EXPECT_EQ(h.outbox.removed.back(), std::make_pair(user, room));

    h.scheduler.Advance(std::chrono::minutes(30));
    EXPECT_EQ(h.service->TableCount(), 0u) << "the bots played the game out";
    // He gets no result for a game he left, even though the table plays on to its end.
    EXPECT_TRUE(h.outbox.UserEvents(user, kGameEnd).empty());
    // Exactly one stake is lost: leaving costs nothing more and brings nothing back.
    EXPECT_EQ(h.store->Balance(user).gold, before.gold - 100);
    EXPECT_EQ(h.store->FindUser(user)->statistics.outs, 1);
    // Needed because the checks inside the loop would also pass if his seat never moved again.
    bool sawLeftStatus = false;
    for (const auto& played : h.outbox.RoomEvents(room, kPlayedCard)) {
        if (played["userData"]["userId"] == user) {
            sawLeftStatus = sawLeftStatus || played["userData"]["status"] == 2;
            // The seat keeps his user id after he leaves, so isBot is what tells that a bot chose
            // the move. He left before playing a card, so this holds for every move under his id.
            EXPECT_TRUE(played["playedCardData"]["isBot"].get<bool>());
        }
    }
    EXPECT_TRUE(sawLeftStatus);
}

TEST(MatchService, LeavingBeforeTheDealRefundsTheStake) {
    match::MatchSettings settings = gametest::InstantSettings();
    // Keeps the other seats empty for three seconds, so that he can leave before the deal.
    settings.botFillDelay = std::chrono::seconds(3);
    MatchHarness h(settings);
    const std::string user = h.SignIn("erin");
    const auto before = h.store->Balance(user);
    h.FindRoom(user, "small");
    const std::string room = h.JoinedRoom(user);
    // The event number is enough; the body needs no eventName.
    h.UserSays(user, {{"event", 27}, {"roomId", room}, {"userId", user}});
    EXPECT_EQ(h.outbox.UserEvents(user, kForceLeave).size(), 1u);
    // Compares the whole balance, so silver must be back as well as gold.
    EXPECT_EQ(h.store->Balance(user), before);
    EXPECT_EQ(h.service->TableCount(), 0u);
    // Passes the moment when the bots would have come in. The fill that was planned must not deal
    // at a table that no longer exists.
    h.scheduler.Advance(std::chrono::seconds(5));
    EXPECT_TRUE(h.outbox.RoomEvents(room, kOpenFirstCard).empty());
}

TEST(MatchService, ADroppedPlayerIsPlayedByTheClockAndGetsTheTableBackOnReconnect) {
    MatchHarness h;
    const std::string user = h.SignIn("frank");
    const std::string room = SeatAndDeal(h, user);
    h.service->OnUserDisconnected(user);

    // Run until the clock has played for him at least once.
    bool defaultMovePlayed = false;
    // A missed turn takes 10.5 seconds with the grace, so 200 steps of one second leave room for
    // several of his turns. The loop stops at the first one, to keep the game alive for the
    // reconnect.
    for (int i = 0; i < 200 && !defaultMovePlayed; ++i) {
        h.scheduler.Advance(std::chrono::seconds(1));
        for (const auto& played : h.outbox.RoomEvents(room, kPlayedCard)) {
            // Status 1 without isBot marks a move made by the clock for an absent player; a player
            // who left shows status 2 and isBot.
            defaultMovePlayed = defaultMovePlayed ||
                                (played["userData"]["userId"] == user && played["userData"]["status"] == 1 &&
                                 !played["playedCardData"]["isBot"].get<bool>());
        }
    }
    ASSERT_TRUE(defaultMovePlayed);
    // The rest needs a live table with his seat still in it, and a game can end before he returns.
    if (h.service->TableCount() == 0 || !h.service->RoomOf(user)) {
        GTEST_SKIP() << "the game ended while he was away";
    }

    h.service->OnUserConnected(user);
    h.UserSays(user, {{"event", 0}, {"eventName", "userChannel.welcome"}});
    const auto welcome = h.outbox.UserEvents(user, kWelcome);
    ASSERT_EQ(welcome.size(), 1u);
    // The welcome tells a returning client which room to rejoin.
    EXPECT_EQ(welcome[0]["data"]["joinRoom"], room);
    EXPECT_EQ(welcome[0]["data"]["roomType"], "small");

    // Asks for the full state of the table, which goes to him alone.
    h.RoomSays(user, room, {{"event", 34}, {"roomId", room}, {"userId", user}});
    const auto state = h.outbox.UserEvents(user, kReconnect);
    ASSERT_EQ(state.size(), 1u);
    const auto& data = state[0]["data"];
    const rules::Game* game = h.service->GameOf(room);
    ASSERT_NE(game, nullptr);
    const auto seat = *game->SeatOf(user);
    // The state is compared with the live game. The clock has not moved since the answer, so both
    // describe the same moment.
    EXPECT_EQ(data["userCards"].size(), game->Hand(seat).size());
    EXPECT_EQ(data["users"].size(), 4u);
    EXPECT_EQ(data["deck"], game->Deck().deckCount);
    EXPECT_EQ(data["attackCards"].size(), game->Table().size());
    EXPECT_EQ(data["nextUser"], game->SeatId(game->CurrentTurn()->nextUser));
}

TEST(MatchService, AMoveOutOfTurnChangesNothingAndResendsTheTable) {
    MatchHarness h;
    const std::string user = h.SignIn("gina");
    const std::string room = SeatAndDeal(h, user);
    const rules::Game* game = h.service->GameOf(room);
    ASSERT_NE(game, nullptr);
    const auto seat = *game->SeatOf(user);
    // A body without an event changes nothing; then he moves himself, so that it is somebody else's turn.
    h.service->OnPublish(user, net::RoomServerChannel(room), nlohmann::json::object());
    bots::Bot own(bots::BotLevel::Normal, 5);
    // The deal decides who starts. If it is he, one move of his passes the turn on, and the bots
    // stay still because the clock does not run.
    if (game->CurrentTurn()->nextUser == seat) {
        ASSERT_TRUE(h.PlayOwnMove(user, own));
        // Fetched again because the move could have ended the game and left the old pointer
        // useless.
        game = h.service->GameOf(room);
        ASSERT_NE(game, nullptr);
    }
    ASSERT_NE(game->CurrentTurn()->nextUser, seat);
    const auto playedBefore = h.outbox.RoomEvents(room, kPlayedCard).size();
    const int actionBefore = game->ActionIndex();
    // A card he really holds, so the refusal is about the turn and not about the card.
    const std::string card = game->Hand(seat).front().Code();
    h.RoomSays(
        user, room,
        {{"event", 8}, {"card", card}, {"target", nullptr}, {"userId", user}, {"roomId", room}, {"type", 1}});
    // The action index and the number of published moves both have to stand still.
    EXPECT_EQ(game->ActionIndex(), actionBefore);
    EXPECT_EQ(h.outbox.RoomEvents(room, kPlayedCard).size(), playedBefore);
    // Exactly one resend also shows that the body without an event drew no answer.
    EXPECT_EQ(h.outbox.UserEvents(user, kReconnect).size(), 1u);

    // Asks which cards he may play now; out of turn the answer still comes, with an empty list.
    h.UserSays(user, {{"event", 10}, {"roomId", room}, {"userId", user}});
    const auto valid = h.outbox.UserEvents(user, kValidCards);
    ASSERT_EQ(valid.size(), 1u);
    EXPECT_TRUE(valid[0]["cards"].empty());
}

TEST(MatchService, EventsNamingAnotherUserOrARoomWithoutASeatAreDropped) {
    MatchHarness h;
    const std::string alice = h.SignIn("alice");
    const std::string mallory = h.SignIn("mallory");
    const std::string room = SeatAndDeal(h, alice);
    // Taken after the deal, so that any reply at all to the three messages below would show up.
    const auto sentBefore = h.outbox.sent.size();

    h.UserSays(mallory, {{"event", 1}, {"userId", alice}, {"roomType", "small"}}); // another user's id
    h.service->OnPublish(mallory, net::UserServerChannel(alice), {{"event", 27}}); // another user's channel
    h.RoomSays(mallory, room, {{"event", 8}, {"type", 4}, {"userId", mallory}});   // a room without a seat
    // Dropped means silence: not even a refusal goes out, to either user.
    EXPECT_EQ(h.outbox.sent.size(), sentBefore);
    EXPECT_FALSE(h.service->IsSeated(mallory, room));
    // One stake only; a request accepted in her name could have charged her again.
    EXPECT_EQ(h.store->Balance(alice).gold, 10'000 - 100);
}

TEST(MatchService, AReplayAfterTheGameSeatsThePlayerAtANewTableOfTheSameType) {
    MatchHarness h;
    const std::string user = h.SignIn("hank");
    const std::string room = SeatAndDeal(h, user, "bonus");
    h.PlayUntilOut(user);
    h.scheduler.Advance(std::chrono::minutes(30));
    // The old table must be gone first, so the replay cannot lead back to it.
    ASSERT_EQ(h.service->TableCount(), 0u);
    const auto end = h.outbox.UserEvents(user, kGameEnd).at(0);
    EXPECT_EQ(end["prize"]["gold"], 0) << "the bonus room pays in silver";

    // The body gives no room type, so the service has to know it from the finished room.
    h.UserSays(user,
               {{"event", 31}, {"eventName", "userChannel.replay"}, {"roomId", room}, {"userid", user}});
    const auto allow = h.outbox.UserEvents(user, kAllowPlay);
    // The first permission belongs to the original request, the second to the replay.
    ASSERT_EQ(allow.size(), 2u);
    EXPECT_TRUE(allow.back()["allowPlay"].get<bool>());
    const auto joins = h.outbox.UserEvents(user, kJoinRoom);
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_NE(joins.back()["roomId"], room);
    EXPECT_EQ(joins.back()["roomType"], "bonus");
}

TEST(MatchService, AStakeOfAGameThatNeverFinishedIsRefundedAtTheNextStart) {
    // A database file is needed here, since an in-memory store would vanish with the first
    // harness.
    const std::string path = ::testing::TempDir() + "/cardroom_restart_test.db";
    // Clears what an interrupted earlier run may have left, which would change the starting
    // balance.
    std::remove(path.c_str());
    std::string user;
    storage::Currencies before;
    std::string room;
    {
        MatchHarness h(gametest::InstantSettings(), path);
        user = h.SignIn("ivan");
        before = h.store->Balance(user);
        room = SeatAndDeal(h, user);
        // Makes sure there is a stake to give back; otherwise the refund check would pass for
        // nothing.
        ASSERT_EQ(h.store->Balance(user).gold, before.gold - 100);
    } // the server stops mid-game
    // Building the service on the same file is all it takes: the refund is made at the start,
    // without a request from the user.
    MatchHarness restarted(gametest::InstantSettings(), path);
    EXPECT_EQ(restarted.store->Balance(user), before);
    EXPECT_EQ(restarted.store->GameState(room), "aborted");
    const auto balances = restarted.store->SumOfBalances();
    const auto grants = restarted.store->SumOfGrants();
    const auto house = restarted.store->SumOfHouse();
    // Gold is neither made nor lost: what users hold equals what was granted minus what the house
    // keeps. Crediting the 100 without taking it back from the house would break this by 100.
    EXPECT_EQ(balances.gold, grants.gold - house.gold);
    std::remove(path.c_str());
}

TEST(MatchService, TwoPeopleAtOneTableBothGetTheDealAndTheirOwnHands) {
    match::MatchSettings settings = gametest::InstantSettings();
    // Leaves time for the second person to take a seat before bots fill the table.
    settings.botFillDelay = std::chrono::seconds(2);
    MatchHarness h(settings);
    const std::string a = h.SignIn("a1");
    const std::string b = h.SignIn("b1");
    h.FindRoom(a, "small");
    h.FindRoom(b, "small");
    const std::string room = h.JoinedRoom(a);
    ASSERT_EQ(h.JoinedRoom(b), room);
    // The two seats still free go to bots now, so only the greetings are missing.
    h.scheduler.Advance(std::chrono::seconds(2));
    h.SayHello(a, room);
    EXPECT_TRUE(h.outbox.RoomEvents(room, kOpenFirstCard).empty()) << "b has not greeted yet";
    h.SayHello(b, room);
    ASSERT_EQ(h.outbox.RoomEvents(room, kOpenFirstCard).size(), 1u);
    const auto handA = h.outbox.UserEvents(a, kGetCards).at(0)["cards"];
    const auto handB = h.outbox.UserEvents(b, kGetCards).at(0)["cards"];
    for (const auto& card : handA) {
        // A card found in both hands would mean that one player was sent another's cards or that a
        // card was dealt twice.
        EXPECT_EQ(std::find(handB.begin(), handB.end(), card), handB.end());
    }
}

TEST(MatchService, EveryHandTheServerSendsIsGroupedBySuitWithTheTrumpLast) {
    MatchHarness h;
    const std::string user = h.SignIn("hanna");
    const std::string room = SeatAndDeal(h, user);
    // The suit is published as a number that indexes this text: 0 is H, 1 is S, 2 is D and 3 is C.
    const char trump =
        "HSDC"[h.outbox.RoomEvents(room, kOpenFirstCard).at(0)["deckData"]["trumpSuit"].get<int>()];
    h.PlayUntilOut(user);
    const auto hands = h.outbox.UserEvents(user, kGetCards);
    // More than the opening hand is needed, because the order can only go wrong once cards have
    // been played and drawn.
    ASSERT_GT(hands.size(), 3u);
    for (const auto& hand : hands) {
        EXPECT_TRUE(InHandOrder(hand["cards"], trump)) << hand["cards"].dump() << " trump " << trump;
    }
    // A refused move answers the whole table; its hand is in the same order.
    const std::string ivan = h.SignIn("ivan");
    const std::string room2 = SeatAndDeal(h, ivan);
    // "XX" is no card, so the move is refused whoever's turn it is.
    h.RoomSays(ivan, room2, {{"event", 8}, {"card", "XX"}, {"userId", ivan}, {"roomId", room2}, {"type", 1}});
    const auto states = h.outbox.UserEvents(ivan, kReconnect);
    ASSERT_EQ(states.size(), 1u);
    // This deal has its own trump, so it is read anew from the state message.
    const char trump2 = "HSDC"[states[0]["data"]["trumpSuit"].get<int>()];
    EXPECT_TRUE(InHandOrder(states[0]["data"]["userCards"], trump2)) << states[0]["data"]["userCards"].dump();
}

// Asked to add a card while holding none he could add, a person is asked like anybody else and the server
// passes for him after the pause (a pass like his own, not a missed turn).
TEST(MatchService, APersonWithNothingToAddIsAskedAndPassedForAfterAPause) {
    // Whether he is ever asked with nothing to add depends on the deal, so seeds are tried until
    // one brings it about.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        auto settings = gametest::InstantSettings(seed);
        // Equal bounds take the chance out of the pause: it is exactly 1,000 ms.
        settings.autoPassMin = settings.autoPassMax = std::chrono::milliseconds(1'000);
        MatchHarness h(settings);
        const std::string user = h.SignIn("judy");
        const std::string room = SeatAndDeal(h, user);
        bots::Bot own(bots::BotLevel::Normal, seed);
        for (int step = 0; step < 3'000 && h.service->GameOf(room) && h.service->RoomOf(user); ++step) {
            // Read anew on every step, since a move or a tick can end the game and remove it.
            const rules::Game* game = h.service->GameOf(room);
            const auto seat = *game->SeatOf(user);
            const auto turn = game->CurrentTurn();
            const bool mine = turn && turn->nextUser == seat;
            const bool asked = game->Phase() == rules::RoundPhase::Adding ||
                               game->Phase() == rules::RoundPhase::AddingToTaker;
            if (mine && asked && game->ValidCards(seat).empty()) {
                // The turn came within the last millisecond; the pass comes a second after it.
                const std::size_t before = h.outbox.RoomEvents(room, kPlayedCard).size();
                // The clock has moved in steps of 1 ms, so 999 to 1,000 ms of the pause are left.
                // After 998 nothing may have happened; two more reach 1,000 and cover both cases.
                h.scheduler.Advance(std::chrono::milliseconds(998));
                EXPECT_EQ(h.outbox.RoomEvents(room, kPlayedCard).size(), before);
                h.scheduler.Advance(std::chrono::milliseconds(2));
                const auto played = h.outbox.RoomEvents(room, kPlayedCard);
                // Bots answer without delay, so more moves may follow within the same tick. The
                // pass is therefore looked up at index before, not at the end.
                ASSERT_GT(played.size(), before);
                EXPECT_EQ(played[before]["playedCardData"]["userId"], user);
                EXPECT_EQ(played[before]["playedCardData"]["type"], 5);
                // It counts as his own pass, so it must not be marked as a bot's move.
                EXPECT_FALSE(played[before]["playedCardData"]["isBot"].get<bool>());
                return;
            }
            // Steps of 1 ms are what keeps the timing above exact; a larger step would blur when
            // his turn began.
            if (!mine || !h.PlayOwnMove(user, own)) {
                h.scheduler.Advance(std::chrono::milliseconds(1));
            }
        }
    }
    FAIL() << "no deal asked him with nothing to add";
}

TEST(MatchService, TheBotsAtATableHaveNamesNoOneElseThereHas) {
    // Three bots drawn from the list at each of many tables: a name drawn twice would show at some of them.
    MatchHarness h;
    for (int i = 0; i < 30; ++i) {
        const std::string user = h.SignIn("player" + std::to_string(i));
        const std::string room = SeatAndDeal(h, user);
        const auto first = h.outbox.RoomEvents(room, kOpenFirstCard);
        ASSERT_EQ(first.size(), 1u);
        std::set<std::string> names;
        for (const auto& info : first[0]["usersInfo"]) {
            names.insert(info["name"].get<std::string>());
        }
        // The set drops repeats: four players with one name used twice leave three entries against
        // four. The person's own name is among them, so a bot may not share it either.
        EXPECT_EQ(names.size(), first[0]["usersInfo"].size()) << first[0]["usersInfo"].dump();
    }
}
