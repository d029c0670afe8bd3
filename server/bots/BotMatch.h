#pragma once

#include "server/bots/Bot.h"
#include "server/rules/Game.h"

#include <cstdint>
#include <span>
#include <vector>

namespace cardroom::server::bots {

// A finished (or abandoned) game between bots: enough to replay it with Game::Replay(seed, ids, moves).
struct BotGameRecord {
    std::uint64_t seed = 0;
    std::vector<rules::Move> moves;
    std::vector<int> positions; // per seat
    int rounds = 0;
    bool finished = false; // false only if maxMoves was reached
};

// The seed of the bot at `seat` in a game dealt with `gameSeed`: independent of the deal and of the other
// seats.
std::uint64_t BotSeed(std::uint64_t gameSeed, rules::Seat seat);

// Plays one game between bots of the given levels (one per seat, seat ids "bot0", "bot1", ...), every seat's
// bot seeded with BotSeed. Stops after maxMoves moves as a safeguard.
BotGameRecord PlayBotGame(std::uint64_t seed, std::span<const BotLevel> levels,
                          rules::GameOptions options = {}, int maxMoves = 10'000);

} // namespace cardroom::server::bots
