/*
 * Checks that a deal is unpredictable, separate from the other random choices, and provable
 * afterwards. Games run in the harness; the tests read the commitment from the opening
 * publication, the seed and salt from the last move, and the stored record from the database.
 * CheckDeal then has to rebuild the same cards from those values and reject a record in which one
 * of them was changed.
 */
#include "MatchHarness.h"
#include "server/match/DealCheck.h"
#include "server/match/DealSecret.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace cardroom::server;
using gametest::MatchHarness;

namespace {

constexpr int kGetCards = 4, kPlayedCard = 7, kOpenFirstCard = 9;

std::string SeatAndDeal(MatchHarness& h, const std::string& user) {
    // The order matters: the request seats the user, RunDue lets the bots take the free seats, and
    // the greeting then releases the deal. JoinedRoom can only answer once the request has been
    // handled.
    h.FindRoom(user, "small");
    h.scheduler.RunDue();
    const std::string room = h.JoinedRoom(user);
    h.SayHello(user, room);
    return room;
}

// Every card of the deal in order: the hands seat by seat, then the deck in drawing order.
std::vector<std::string> DealOrder(const rules::Game& game) {
    // Reads the game as it stands, so the result is the deal only while no move has been played.
    std::vector<std::string> codes;
    for (int seat = 0; seat < game.SeatCount(); ++seat) {
        for (const rules::Card card : game.Hand(seat)) {
            codes.push_back(card.Code());
        }
    }
    for (const rules::Card card : game.DeckCards()) {
        codes.push_back(card.Code());
    }
    return codes;
}

TEST(FairDeal, TwoDealsOfTheSameRoomDifferWithoutATestSeed) {
    auto settings = gametest::InstantSettings();
    settings.seed = 0; // the system's sources, as a served game has them
    MatchHarness h(settings);
    const std::string first = SeatAndDeal(h, h.SignIn("a"));
    const std::string second = SeatAndDeal(h, h.SignIn("b"));
    // With equal ids the comparisons below would look at one room twice.
    ASSERT_NE(first, second);
    const auto commitments = [&](const std::string& room) {
        return h.outbox.RoomEvents(room, kOpenFirstCard).at(0)["dealHash"].get<std::string>();
    };
    EXPECT_NE(commitments(first), commitments(second));
    EXPECT_NE(DealOrder(*h.service->GameOf(first)), DealOrder(*h.service->GameOf(second)));
    // The commitment also depends on the salt, so different commitments alone would not prove
    // different seeds. The card order and the seed are therefore compared as well.
    EXPECT_NE(h.service->GameOf(first)->Seed(), h.service->GameOf(second)->Seed());
}

// The room id (and bot names, think times) and the deal come from different sources: changing one source
// changes nothing of what the other gives.
TEST(FairDeal, ARoomIdAndTheDealComeFromDifferentSources) {
    struct Run {
        std::string room;
        std::vector<std::string> deal;
    };
    // The result is copied out as strings because the harness, and the game with it, is gone when
    // the lambda returns.
    const auto run = [](std::uint64_t idSeed, std::uint64_t dealSeed) {
        auto settings = gametest::InstantSettings(idSeed);
        settings.dealSource = match::SeededDealSource(dealSeed);
        MatchHarness h(settings);
        const std::string room = SeatAndDeal(h, h.SignIn("a"));
        return Run{room, DealOrder(*h.service->GameOf(room))};
    };
    // Each further run changes one number of the base pair (1, 100): run(2, 100) must change the
    // room and keep the deal, run(1, 200) the reverse.
    const Run base = run(1, 100);
    const Run otherIds = run(2, 100);
    const Run otherDeal = run(1, 200);
    EXPECT_NE(otherIds.room, base.room);
    EXPECT_EQ(otherIds.deal, base.deal);
    EXPECT_EQ(otherDeal.room, base.room);
    EXPECT_NE(otherDeal.deal, base.deal);
}

// The commitment at the deal and the reveal in the last move recompute the deal the player was dealt, and
// the stored record replays the whole game; changing any revealed value is reported.
TEST(FairDeal, TheRevealMatchesTheCommitmentRecomputesTheDealAndTheStoredGameReplays) {
    MatchHarness h;
    const std::string user = h.SignIn("carl");
    const std::string room = SeatAndDeal(h, user);
    // Taken before the first move, so it is what the server was bound to before anything was
    // played.
    const std::string commitment = h.outbox.RoomEvents(room, kOpenFirstCard).at(0)["dealHash"];
    const auto dealt = h.outbox.UserEvents(user, kGetCards).at(0)["cards"].get<std::vector<std::string>>();
    h.PlayUntilOut(user);
    h.scheduler.Advance(std::chrono::minutes(30));
    const auto played = h.outbox.RoomEvents(room, kPlayedCard);
    ASSERT_FALSE(played.empty());
    // Leaves out the last move, the one that may carry the seed: of 40 moves, indices 0 to 38 are
    // checked.
    for (std::size_t i = 0; i + 1 < played.size(); ++i) {
        ASSERT_TRUE(played[i]["dealSeed"].is_null()) << "revealed before the end, at move " << i + 1;
    }
    const auto& last = played.back();
    ASSERT_TRUE(last["roundEndData"]["gameEnded"].get<bool>());

    const auto stored = h.store->FindDeal(room);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->dealHash, commitment);
    EXPECT_EQ(stored->seed, last["dealSeed"]);
    EXPECT_EQ(stored->salt, last["dealSalt"]);
    // The commitment, seed and salt are the published ones; the store supplies only the seats and
    // the moves.
    storage::DealRecord revealed{stored->seats, commitment, last["dealSeed"], last["dealSalt"],
                                 stored->moves};
    const match::DealCheck check = match::CheckDeal(revealed);
    ASSERT_TRUE(check.Verified()) << check.error;
    // Verified speaks for the deal; this separately requires that the stored moves reach the end
    // of the game.
    EXPECT_TRUE(check.movesComplete);
    const auto seat = static_cast<std::size_t>(std::find(check.seats.begin(), check.seats.end(), user) -
                                               check.seats.begin());
    // A user who is not found gives an index equal to the size, which must be stopped before it is
    // used on hands.
    ASSERT_LT(seat, check.seats.size());
    std::vector<std::string> recomputed;
    for (const rules::Card card : check.hands[seat]) {
        recomputed.push_back(card.Code());
    }
    // The hand was sent in the order players hold cards, so both lists are sorted before
    // comparing. They sort as text, with "10S" ahead of "6S", which does no harm as only equality
    // counts.
    std::sort(recomputed.begin(), recomputed.end());
    auto dealtSorted = dealt;
    std::sort(dealtSorted.begin(), dealtSorted.end());
    EXPECT_EQ(recomputed, dealtSorted);

    // Takes its text by value and returns the altered copy, so revealed stays honest for the next
    // record. The new digit is still valid hex.
    const auto flip = [](std::string hex) {
        hex[10] = hex[10] == '0' ? '1' : '0';
        return hex;
    };
    // One value is wrong in each record, and the moves are left empty so that the deal alone is
    // judged.
    for (const auto& tampered :
         {storage::DealRecord{revealed.seats, commitment, flip(revealed.seed), revealed.salt, ""},
          storage::DealRecord{revealed.seats, commitment, revealed.seed, flip(revealed.salt), ""},
          storage::DealRecord{revealed.seats, flip(commitment), revealed.seed, revealed.salt, ""}}) {
        EXPECT_FALSE(match::CheckDeal(tampered).Verified());
    }
    // A seed that cannot be read has to be reported through error.
    EXPECT_FALSE(match::CheckDeal({revealed.seats, commitment, "zz", revealed.salt, ""}).error.empty());
}

} // namespace
