/*
 * Plays seeded rounds through the match service on a simulated clock and audits the stored money
 * after each one. In a round the users look for rooms, greet the table they got, then play or send
 * a leaving event, and the clock runs on until no table is left. Only then are the books compared,
 * so no game is still open during the audit.
 */
#include "unit/server/match/MatchHarness.h"

#include <gtest/gtest.h>

#include <random>

using namespace cardroom::server;
using gametest::MatchHarness;

namespace {

// Checks the totals first, then each user. With 1000 granted and 30 kept by the house, for
// example, the users together must hold 970 of that currency.
void ExpectLedgerBalances(storage::GameStore& store, const std::vector<std::string>& users) {
    const auto balances = store.SumOfBalances();
    const auto grants = store.SumOfGrants();
    const auto house = store.SumOfHouse();
    for (const storage::Currency currency : storage::kAllCurrencies) {
        EXPECT_EQ(balances[currency], grants[currency] - house[currency]) << storage::CurrencyName(currency);
    }
    for (const std::string& user : users) {
        const auto balance = store.Balance(user);
        const auto ledger = store.SumOfLedger(user);
        EXPECT_EQ(balance, ledger) << user;
        // Matching sums could still hide an overdrawn user, so every single balance must also be
        // zero or more.
        for (const storage::Currency currency : storage::kAllCurrencies) {
            EXPECT_GE(balance[currency], 0) << user;
        }
    }
}

} // namespace

// Over many seeded games of people against bots (some leave mid-game, some before the deal, two share
// tables), every user's currencies add up to what was granted minus what the house kept, and each balance is
// the sum of that user's ledger.
TEST(LedgerBalance, TheCurrenciesOfAllUsersAreTheGrantsMinusWhatTheHouseKept) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        match::MatchSettings settings = gametest::InstantSettings(seed);
        settings.botFillDelay = std::chrono::milliseconds(50);
        MatchHarness h(settings);
        // All random choices of a run come from this one generator in a fixed order; an added or
        // removed draw changes every later choice for that seed.
        std::mt19937 random(static_cast<unsigned>(seed));
        std::vector<std::string> users;
        for (int i = 0; i < 6; ++i) {
            users.push_back(h.SignIn("ledger" + std::to_string(seed) + "_" + std::to_string(i)));
        }
        // "small" fills three of the four entries, so it is drawn about three times as often as
        // "bonus".
        const char* types[] = {"small", "small", "bonus", "small"};
        for (int round = 0; round < 30; ++round) {
            std::vector<std::string> rooms;
            for (const std::string& user : users) {
                h.FindRoom(user, types[random() % 4]);
            }
            // 60 ms carries the clock past the 50 ms botFillDelay set above.
            h.scheduler.Advance(std::chrono::milliseconds(60));
            for (const std::string& user : users) {
                if (auto room = h.service->RoomOf(user)) {
                    h.SayHello(user, *room);
                }
            }
            for (const std::string& user : users) {
                // One value in ten sends the event below; the other nine play on with a further
                // draw as their seed.
                const int fate = static_cast<int>(random() % 10);
                if (fate == 0) {
                    h.UserSays(
                        user,
                        {{"event", 27}, {"userId", user}, {"roomId", h.service->RoomOf(user).value_or("")}});
                } else {
                    h.PlayUntilOut(user, random());
                }
            }
            // Hourly steps let pending timers fire until the tables are gone. The limit of 48
            // turns a stuck table into a failed check with diagnostics instead of an endless loop.
            for (int hour = 0; hour < 48 && h.service->TableCount() > 0; ++hour) {
                h.scheduler.Advance(std::chrono::hours(1));
            }
            EXPECT_EQ(h.service->TableCount(), 0u)
                << "running " << h.service->RunningGameCount() << " pending timers "
                << h.scheduler.PendingCount() << " round " << round;
            ExpectLedgerBalances(*h.store, users);
        }
        // A grant outside the tables keeps the balance too.
        h.economy->DeliverRewards(users[0], "notification");
        h.economy->DeliverRewards(users[0], "levelup");
        ExpectLedgerBalances(*h.store, users);
        // Were the house sum zero, the balance equation would hold without ever testing a
        // deduction.
        EXPECT_GT(h.store->SumOfHouse().gold, 0) << "the rake of the gold tables";
        auto finished = h.db->Prepare("SELECT COUNT(*) FROM games WHERE state = 'finished'");
        finished.Step();
        // Thirty rounds must average at least one finished game each, so the audit can't pass on
        // idle tables.
        EXPECT_GE(finished.Int(0), 30);
        ::testing::Test::RecordProperty("finishedGames" + std::to_string(seed),
                                        static_cast<int>(finished.Int(0)));
    }
}
