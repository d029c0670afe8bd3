// Bot-only games per second, by player count and bot level, and the cost of the rules' hot calls.

#include "server/bots/BotMatch.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using cardroom::server::bots::BotLevel;

// Times whole bot games and a single view computation. The three wrappers fix one level for all
// seats, the registered argument sets the number of seats, and each iteration plays one complete
// game.
void PlayGames(benchmark::State& state, BotLevel level) {
    const std::vector<BotLevel> levels(static_cast<std::size_t>(state.range(0)), level);
    // Restarts at 1 on each call and grows by one per game, so equal iteration counts use the same
    // seeds.
    std::uint64_t seed = 1;
    std::int64_t moves = 0;
    for (auto _ : state) {
        const auto record = cardroom::server::bots::PlayBotGame(seed++, levels);
        moves += static_cast<std::int64_t>(record.moves.size());
        benchmark::DoNotOptimize(record.positions.data());
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // A plain average, not a rate: 120 moves over 3 games give 40. The floor of 1 prevents
    // division by zero.
    state.counters["moves/game"] = benchmark::Counter(
        static_cast<double>(moves) / static_cast<double>(std::max<std::int64_t>(1, state.iterations())));
}

void BM_BotGameEasy(benchmark::State& state) {
    PlayGames(state, BotLevel::Easy);
}
void BM_BotGameNormal(benchmark::State& state) {
    PlayGames(state, BotLevel::Normal);
}
void BM_BotGameHard(benchmark::State& state) {
    PlayGames(state, BotLevel::Hard);
}

// DenseRange includes both ends, giving five runs.
BENCHMARK(BM_BotGameNormal)->ArgName("players")->DenseRange(2, 6);
BENCHMARK(BM_BotGameEasy)->ArgName("players")->Arg(2)->Arg(6);
BENCHMARK(BM_BotGameHard)->ArgName("players")->Arg(2)->Arg(6);

// One position's playable-card list and view, as the server computes them for every turn.
void BM_ViewForActingPlayer(benchmark::State& state) {
    auto game = cardroom::server::rules::Game::Create(42, {"a", "b", "c", "d"});
    // Read once, outside the timing; the loop plays no move, so it keeps asking for this player's
    // view.
    const auto actor = game.CurrentTurn()->nextUser;
    for (auto _ : state) {
        auto view = game.ViewFor(actor);
        benchmark::DoNotOptimize(view.playable.data());
    }
}
BENCHMARK(BM_ViewForActingPlayer);

} // namespace
