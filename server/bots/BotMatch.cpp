/*
 * Plays a whole game between bots without network or timers: each turn, the seat to move gets its
 * own view, its bot answers, and the game applies the move. Because the deal and the bots' seeds
 * both derive from one number, the same arguments reproduce the same record.
 */
#include "server/bots/BotMatch.h"

#include <stdexcept>
#include <string>

namespace cardroom::server::bots {

std::uint64_t BotSeed(std::uint64_t gameSeed, rules::Seat seat) {
    // The added constant keeps seat 0 from starting at the bare game seed, as its product is zero.
    std::uint64_t state = gameSeed ^ (0xB07ULL + static_cast<std::uint64_t>(seat) * 0x9E3779B97F4A7C15ULL);
    return rules::Random::SplitMix64(state);
}

BotGameRecord PlayBotGame(std::uint64_t seed, std::span<const BotLevel> levels, rules::GameOptions options,
                          int maxMoves) {
    std::vector<std::string> ids;
    std::vector<Bot> bots;
    for (std::size_t seat = 0; seat < levels.size(); ++seat) {
        ids.push_back("bot" + std::to_string(seat));
        bots.emplace_back(levels[seat], BotSeed(seed, static_cast<rules::Seat>(seat)));
    }
    rules::Game game = rules::Game::Create(seed, std::move(ids), options);
    BotGameRecord record;
    record.seed = seed;
    while (!game.IsOver() && static_cast<int>(record.moves.size()) < maxMoves) {
        const rules::Seat actor = game.CurrentTurn()->nextUser;
        const rules::Move move = bots[actor].ChooseMove(game.ViewFor(actor));
        const rules::PlayResult result = game.Play(move);
        if (!result) {
            // A bot only picks from its options; a refusal is a fault in the bot or the rules.
            throw std::logic_error("bot move refused: " + rules::Describe(move) + ": " +
                                   std::string{result.Reason()});
        }
        // Stores the move as the game returned it, after the refusal check, so a record holds only
        // accepted moves.
        record.moves.push_back(result->move);
    }
    record.positions = game.Positions();
    record.rounds = game.RoundIndex();
    record.finished = game.IsOver();
    return record;
}

} // namespace cardroom::server::bots
