#pragma once

#include "server/rules/Move.h"
#include "server/rules/Random.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::server::match {

// What a deal is shuffled from and how the server commits to it: at the deal everybody receives the
// commitment, SHA-256 of the seed's 32 bytes followed by the salt's 32 bytes (64 lower-case hexadecimal
// digits); when the game is over seed and salt are revealed, so anyone can check the commitment and
// recompute the deck (server/rules/README.md gives the shuffle).
struct DealSecret {
    rules::DealSeed seed;
    std::array<std::uint8_t, 32> salt{};

    std::string SaltHex() const;
    std::string Commitment() const;
};

// SHA-256 of seed then salt, in lower-case hexadecimal.
std::string DealCommitment(const rules::DealSeed& seed, const std::array<std::uint8_t, 32>& salt);

// Where the deals' secrets come from.
using DealSource = std::function<DealSecret()>;

// 256 bits of seed and 256 of salt from the operating system's cryptographic source, for every deal.
DealSecret SystemDealSecret();
// A reproducible sequence for tests (a fixed --seed): predictable by design.
DealSource SeededDealSource(std::uint64_t seed);

// The moves of a game as stored with its deal: a JSON array of [seat, move type, card code or "", target code
// or ""]; and back (nullopt for a text that is not such an array).
std::string MovesText(const std::vector<rules::Move>& moves);
std::optional<std::vector<rules::Move>> MovesFromText(std::string_view text);

// 64 bits from the operating system's cryptographic source (to seed the generators of things that are no
// secret: room ids, bot names and think times).
std::uint64_t SystemRandom64();

} // namespace cardroom::server::match
