#pragma once

#include "server/bots/Bot.h"
#include "server/match/DealSecret.h"

#include <chrono>
#include <cstdint>

namespace cardroom::server::match {

// The timings of the tables. Tests set the waits to zero and drive a manual clock.
struct MatchSettings {
    // How long a new table waits for more people before bots take the free seats.
    std::chrono::milliseconds botFillDelay{2'000};
    // How long a full table waits for every person's greeting before it deals anyway.
    std::chrono::milliseconds helloTimeout{15'000};
    // A bot thinks for a random time in [botThinkMin, botThinkMax]; zero for both plays at once.
    std::chrono::milliseconds botThinkMin{700};
    std::chrono::milliseconds botThinkMax{1'800};
    // A person asked to add a card who holds none he could add is passed for after a random pause in
    // [autoPassMin, autoPassMax], like a person's (being asked, and how fast, tells the table nothing).
    std::chrono::milliseconds autoPassMin{700};
    std::chrono::milliseconds autoPassMax{1'800};
    // The time a player has for a move (NextUserData.timeout), and the slack the server adds for the network
    // before it plays the default move.
    int turnTimeoutMs = 15'000;
    std::chrono::milliseconds turnGrace{1'000};
    // After this many moves in a row played by the clock, a bot plays the seat until its person acts again (a
    // move, a greeting): an absent player's default moves alone could keep a table going for hours.
    int maxMissedTurns = 3;
    bots::BotLevel botLevel = bots::kDefaultBotLevel;
    // Where each deal's seed and salt come from; empty: the system's cryptographic source, or a sequence
    // derived from `seed` when that is set.
    DealSource dealSource;
    // For tests only: a fixed seed makes the deals, the bots and the room ids reproducible (and the deals
    // predictable). 0 takes everything from the system: each deal 256 bits of its own, the room ids, bot
    // names and think times from a generator seeded apart from any deal.
    std::uint64_t seed = 0;
};

} // namespace cardroom::server::match
