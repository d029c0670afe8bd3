/*
 * Plays long series of two-player bot games and requires the higher level to finish ahead more
 * often than behind. PlayHeadToHead alternates the seats, tallies the finishing places and prints
 * the totals. Each test picks a pair of levels and its own seed range, so the two series share no
 * seed.
 */
#include "server/bots/BotMatch.h"

#include <gtest/gtest.h>

#include <array>
#include <iostream>

namespace cardroom::server::bots {
namespace {

struct Score {
    int ahead = 0;
    int behind = 0;
    int shared = 0;
};

// Two-player games, the stronger level seated first in even games and second in odd ones, seeds fixed.
Score PlayHeadToHead(BotLevel stronger, BotLevel weaker, int games, std::uint64_t firstSeed) {
    Score score;
    for (int i = 0; i < games; ++i) {
        const bool strongerFirst = i % 2 == 0;
        const std::array<BotLevel, 2> levels =
            strongerFirst ? std::array{stronger, weaker} : std::array{weaker, stronger};
        const BotGameRecord record = PlayBotGame(firstSeed + static_cast<std::uint64_t>(i), levels);
        // Positions are indexed by seat, so the lookup must follow the same alternation as levels:
        // in game 3 the stronger bot is levels[1] and its place is positions[1]. A smaller
        // position is a better finish.
        const int mine = record.positions[strongerFirst ? 0 : 1];
        const int theirs = record.positions[strongerFirst ? 1 : 0];
        if (mine < theirs) {
            ++score.ahead;
        } else if (mine > theirs) {
            ++score.behind;
        } else {
            ++score.shared;
        }
    }
    std::cout << BotLevelName(stronger) << " vs " << BotLevelName(weaker) << ": ahead " << score.ahead
              << ", behind " << score.behind << ", shared " << score.shared << " of " << games << "\n";
    return score;
}

TEST(BotLevels, NormalFinishesAheadOfEasyInMostOf2000Games) {
    const Score score = PlayHeadToHead(BotLevel::Normal, BotLevel::Easy, 2000, 1'000'000);
    // Shared places count for neither side: 900 ahead, 850 behind and 250 shared would pass.
    EXPECT_GT(score.ahead, score.behind);
}

TEST(BotLevels, HardFinishesAheadOfNormalInMostOf2000Games) {
    const Score score = PlayHeadToHead(BotLevel::Hard, BotLevel::Normal, 2000, 2'000'000);
    EXPECT_GT(score.ahead, score.behind);
}

} // namespace
} // namespace cardroom::server::bots
