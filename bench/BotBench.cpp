// The bot levels against each other: seeded heads-up games for every pair of levels, each level seated first
// in half of them, with the share of decided games each side wins and the thinking time per move of each
// level (one core; the think times shown to players are a separate setting).
//
//   build/release/bench/bench_bots [games per pairing, 2000 by default] [only pairings naming this level]
#include "server/bots/BotMatch.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace cardroom::server;
using Clock = std::chrono::steady_clock;

// Plays seeded games between two bots at a time and prints two Markdown tables, one of results and
// one of thinking times. For each pairing main calls PlayPairing, which asks the bot whose turn it
// is for a move until the game ends and returns the tally. The timings map is shared by all
// pairings, so a level's row in the second table covers its moves against every opponent it met,
// and that table is printed last.
struct Timing {
    std::vector<double> micros;
};

struct Score {
    int first = 0; // games the first-named level finished ahead
    int second = 0;
    int shared = 0;
};

Score PlayPairing(bots::BotLevel a, bots::BotLevel b, int games, std::uint64_t firstSeed,
                  std::map<bots::BotLevel, Timing>& timings) {
    Score score;
    for (int i = 0; i < games; ++i) {
        // Even games seat a first, odd games b. With an odd count a gets one more first seat: of 5
        // games, numbers 0, 2 and 4.
        const bool aFirst = i % 2 == 0;
        const std::array<bots::BotLevel, 2> levels = aFirst ? std::array{a, b} : std::array{b, a};
        const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(i);
        std::vector<bots::Bot> players;
        for (int seat = 0; seat < 2; ++seat) {
            // Bots are made anew for each game from its seed and their seat, and their index in
            // the vector is the seat, which the move loop relies on.
            players.emplace_back(levels[static_cast<std::size_t>(seat)], bots::BotSeed(seed, seat));
        }
        rules::Game game = rules::Game::Create(seed, {"s0", "s1"});
        // The cap stops a game that would not end; its positions are then read as they stand.
        for (int moves = 0; !game.IsOver() && moves < 10'000; ++moves) {
            const rules::Seat actor = game.CurrentTurn()->nextUser;
            const rules::PlayerView view = game.ViewFor(actor);
            // The view is built before the clock starts and the move is played after it is read,
            // so neither counts as thinking time.
            const auto start = Clock::now();
            const rules::Move move = players[static_cast<std::size_t>(actor)].ChooseMove(view);
            timings[levels[static_cast<std::size_t>(actor)]].micros.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            if (!game.Play(move)) {
                std::fprintf(stderr, "a bot's move was refused\n");
                std::exit(1);
            }
        }
        const auto positions = game.Positions();
        // Positions are indexed by seat, so they are turned back to a and b here; the lower one is
        // ahead. In game 3, a sits in seat 1, and positions 1 and 2 give mine = 2, theirs = 1: a
        // win for b.
        const int mine = positions[aFirst ? 0 : 1];
        const int theirs = positions[aFirst ? 1 : 0];
        if (mine < theirs) {
            ++score.first;
        } else if (mine > theirs) {
            ++score.second;
        } else {
            ++score.shared;
        }
    }
    return score;
}

// Takes a copy because it sorts. The index is rounded down: for 200 values and 0.99, 0.99 x 199 =
// 197.01 picks index 197, and a share of 1.0 picks the largest.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    // At least two games, so that each level sits first once; text that is no number reads as 0
    // and becomes 2.
    const int games = argc > 1 ? std::max(2, std::atoi(argv[1])) : 2000;
    const std::array<std::pair<bots::BotLevel, bots::BotLevel>, 3> pairings = {
        std::pair{bots::BotLevel::Hard, bots::BotLevel::Normal},
        std::pair{bots::BotLevel::Normal, bots::BotLevel::Easy},
        std::pair{bots::BotLevel::Hard, bots::BotLevel::Easy}};
    std::map<bots::BotLevel, Timing> timings;
    std::printf(
        "| pairing (%d heads-up games) | first wins | second wins | shared | first's share of decided |\n",
        games);
    std::printf("|---|---|---|---|---|\n");
    std::uint64_t seed = 1'000'000;
    const std::string only = argc > 2 ? argv[2] : "";
    for (const auto& [a, b] : pairings) {
        if (!only.empty() && bots::BotLevelName(a) != only && bots::BotLevelName(b) != only) {
            // A skipped pairing still uses up its seed range, so the filter does not change the
            // games of the others: the third pairing starts at 3000000 either way.
            seed += 1'000'000;
            continue;
        }
        const Score score = PlayPairing(a, b, games, seed, timings);
        seed += 1'000'000;
        // Shared games are left out of the percentage: 1200 wins, 600 losses and 200 shared give
        // 1200 / 1800 = 66.7 %.
        const int decided = score.first + score.second;
        std::printf("| %s vs %s | %d | %d | %d | %.1f %% |\n", std::string(bots::BotLevelName(a)).c_str(),
                    std::string(bots::BotLevelName(b)).c_str(), score.first, score.second, score.shared,
                    decided > 0 ? 100.0 * score.first / decided : 0.0);
    }
    std::printf("\n| level | moves | mean per move | p99 | max |\n|---|---|---|---|---|\n");
    for (const auto& [level, timing] : timings) {
        double sum = 0;
        for (const double micros : timing.micros) {
            sum += micros;
        }
        std::printf("| %s | %zu | %.1f us | %.1f us | %.1f us |\n",
                    std::string(bots::BotLevelName(level)).c_str(), timing.micros.size(),
                    sum / static_cast<double>(timing.micros.size()), Percentile(timing.micros, 0.99),
                    Percentile(timing.micros, 1.0));
    }
    return 0;
}
