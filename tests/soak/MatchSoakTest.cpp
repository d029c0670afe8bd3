/*
 * Plays kGames matches in a row through one client and one local server, so whatever a game leaves
 * behind in either is carried into the next. The server starts first because the client's options
 * take its port and CA file. Each game is played by the driver, its records are added to running
 * totals, and the memory of the test process is sampled once. The statistics are printed only
 * after the loop, since a failed ASSERT inside it leaves the test at once. The closing checks
 * compare the totals with the driver's own count and, in long runs, bound the growth in memory.
 */
#include "engine/log/Log.h"
#include "support/match/AppMatchClient.h"
#include "support/match/MatchDriver.h"
#include "support/match/MatchServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>

#ifndef CARDROOM_SOAK_GAMES
#define CARDROOM_SOAK_GAMES 5
#endif

#if CARDROOM_SOAK_GAMES >= 200
// The name changes at 200 games, but the memory check at the end depends on kSettledGame, so a run
// of 21 to 199 games makes that check under the shorter name.
#define CARDROOM_SOAK_TEST TwoHundredGamesInARowEndInTimeWithoutAFaultAndKeepMemoryFlat
#else
#define CARDROOM_SOAK_TEST AFewGamesInARowEndInTimeWithoutAFault
#endif

namespace cardroom::tests {
namespace {

using namespace std::chrono_literals;

constexpr int kGames = CARDROOM_SOAK_GAMES;
// Memory is compared from this game on, once the allocator and the caches have settled.
constexpr int kSettledGame = 20;
// A game against bots that answer at once takes a few seconds; one that takes this long has a stuck turn.
constexpr auto kGameBound = 30s;

// The resident set of this process, in bytes.
long ResidentBytes() {
    // The first two fields of statm are the total and the resident size in pages, hence the
    // multiplication: 2560 pages of 4096 bytes give 10485760 bytes. If the file can't be read, the
    // result is 0.
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Nearest-rank percentile, which returns a value that was measured and does not interpolate. The
// vector is taken by value so that sorting leaves the caller's order alone.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // With 5 values, 0.50 gives ceil(2.5) = 3, the middle one, and 0.99 gives ceil(4.95) = 5, the
    // largest. The clamp below keeps a fraction of 0 from indexing before the first value.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

TEST(MatchSoak, CARDROOM_SOAK_TEST) {
    MatchServerOptions serverOptions;
    serverOptions.logLevel = "warning";
    MatchServer server(serverOptions);
    ASSERT_TRUE(server.Start()) << server.Log();
    // The traffic of hundreds of games stays out of the test's output; faults are still written.
    engine::Log::Configure({.minimumLevel = engine::LogLevel::Warning});

    ::TempFolder data;
    AppMatchClientOptions clientOptions;
    clientOptions.port = server.Port();
    clientOptions.caFile = server.CaFile();
    clientOptions.dataDirectory = data.Path();
    clientOptions.identity = "soak-player";
    clientOptions.debugSecret = MatchServer::DebugSecret;
    AppMatchClient client(clientOptions);
    MatchDriver driver(client, MatchDriverOptions{"small", 2024, 1000});
    ASSERT_TRUE(driver.Start()) << server.Log();

    std::vector<long> resident;
    std::vector<double> seconds;
    int moves = 0;
    int ownMoves = 0;
    int wins = 0;
    std::map<int, int> moveTypes;
    for (int game = 1; game <= kGames; ++game) {
        ASSERT_TRUE(driver.PlayGame(kGameBound)) << "game " << game << ":\n"
                                                 << ::testing::PrintToString(driver.Violations());
        for (const auto& record : driver.TakeFinishedGames()) {
            // gameEnd is dereferenced below, so a record without it has to end the test here.
            ASSERT_TRUE(record.gameEnd && record.sawGameEndedRoundEnd) << "game " << game;
            seconds.push_back(record.seconds);
            moves += record.playedCards;
            ownMoves += static_cast<int>(record.ownMoves.size());
            wins += record.gameEnd->position == 1 ? 1 : 0;
            for (const auto& move : record.ownMoves) {
                ++moveTypes[static_cast<int>(move.type)];
            }
            // The stake went into the pot, the prize came back, and the lobby's count is the server's.
            EXPECT_EQ(record.goldAfter, record.goldBefore - 100 + record.gameEnd->prize.gold)
                << "game " << game;
        }
        // One sample per game, so index i holds the size after game i + 1.
        resident.push_back(ResidentBytes());
        ASSERT_TRUE(driver.Violations().empty()) << "game " << game << ":\n"
                                                 << ::testing::PrintToString(driver.Violations());
    }

    const auto& latencies = driver.ConfirmLatencies();
    const double p50 = Percentile(latencies, 0.50);
    const double p99 = Percentile(latencies, 0.99);
    const auto& wire = driver.WireLatencies();
    const double longest = *std::max_element(seconds.begin(), seconds.end());
    const double total = std::accumulate(seconds.begin(), seconds.end(), 0.0);
    // A run of 200 games reads index 19, the sample after game 20. A run of 5 reads index 4, so
    // settled and last are the same sample.
    const long settled = resident[std::min<std::size_t>(kSettledGame, resident.size()) - 1];
    const long last = resident.back();
    std::cout << "soak: " << kGames << " games, " << wins << " won, " << moves << " moves (" << ownMoves
              << " own), " << total << " s in games, longest game " << longest << " s\n"
              << "soak: move (made and published) to confirming PlayedCard in the model: p50 " << p50
              << " ms, p99 " << p99 << " ms over " << latencies.size()
              << " moves; of which publication to its arrival: p50 " << Percentile(wire, 0.50) << " ms, p99 "
              << Percentile(wire, 0.99) << " ms; before it, the tap to the move (the next frame's input): p50 "
              << Percentile(driver.TapLatencies(), 0.50) << " ms, p99 "
              << Percentile(driver.TapLatencies(), 0.99) << " ms\n"
              << "soak: own moves by type (1 attack, 2 defence, 3 swap, 4 take, 5 pass):";
    for (const auto& [type, count] : moveTypes) {
        std::cout << " " << type << ":" << count;
    }
    std::cout << "\n"
              << "soak: resident memory after game 1 " << resident.front() / 1024 << " KiB, after game "
              << std::min(kSettledGame, kGames) << " " << settled / 1024 << " KiB, after game " << kGames
              << " " << last / 1024 << " KiB\n";
    RecordProperty("games", kGames);
    // The latencies are in milliseconds and the property is a whole number, so 12.5 ms is recorded
    // as 12500 us.
    RecordProperty("confirm_p50_us", static_cast<int>(p50 * 1000));
    RecordProperty("confirm_p99_us", static_cast<int>(p99 * 1000));
    RecordProperty("rss_settled_kib", static_cast<int>(settled / 1024));
    RecordProperty("rss_last_kib", static_cast<int>(last / 1024));

    // Holds only if the games played produced, in total, one finished record each.
    EXPECT_EQ(static_cast<int>(seconds.size()), kGames);
    EXPECT_EQ(driver.PlayedCardsChecked(), moves);
    // Over the 180 games from 20 to 200, the 4 MiB limit allows about 23 KB of growth per game.
    if (kGames > kSettledGame) {
        // Flat: what 180 more games leave behind is noise, not a leak per game or per move.
        EXPECT_LT(last - settled, 4L * 1024 * 1024) << "grew from " << settled << " to " << last << " bytes";
    }
}

} // namespace
} // namespace cardroom::tests
