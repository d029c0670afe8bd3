/*
 * Produces the seed and salt a deal is shuffled from, either from libsodium's random source or
 * from a repeatable generator, and hashes them into the commitment. The same hash function serves
 * a new deal and the later check of a stored one, so a change to it makes commitments already
 * stored fail. The move list functions are a pair: what one writes, the other must accept.
 */
#include "server/match/DealSecret.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <memory>
#include <stdexcept>

namespace cardroom::server::match {

namespace {

// Writes two digits a byte, high half first: 0xa7 becomes "a7".
std::string Hex(const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0xf]);
    }
    return text;
}

// May run before every use: `sodium_init` returns 1 when the library is already set up, and only a
// negative result is a failure.
void EnsureSodium() {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

} // namespace

std::string DealCommitment(const rules::DealSeed& seed, const std::array<std::uint8_t, 32>& salt) {
    EnsureSodium();
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    crypto_hash_sha256_update(&state, seed.bytes.data(), seed.bytes.size());
    crypto_hash_sha256_update(&state, salt.data(), salt.size());
    std::array<std::uint8_t, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256_final(&state, digest.data());
    return Hex(digest.data(), digest.size());
}

std::string DealSecret::SaltHex() const {
    return Hex(salt.data(), salt.size());
}

std::string DealSecret::Commitment() const {
    return DealCommitment(seed, salt);
}

DealSecret SystemDealSecret() {
    EnsureSodium();
    DealSecret secret;
    randombytes_buf(secret.seed.bytes.data(), secret.seed.bytes.size());
    randombytes_buf(secret.salt.data(), secret.salt.size());
    return secret;
}

// The generator is held by a shared pointer, so copies of the returned function continue one
// sequence instead of each starting it again. Each call takes eight words, four for the seed and
// then four for the salt.
DealSource SeededDealSource(std::uint64_t seed) {
    auto random = std::make_shared<rules::Random>(seed);
    return [random] {
        DealSecret secret;
        for (auto* bytes : {secret.seed.bytes.data(), secret.salt.data()}) {
            for (int word = 0; word < 4; ++word) {
                std::uint64_t value = random->Next();
                // The lowest byte goes first whatever the host's byte order, so a seed gives the
                // same deals on every machine. The word 0x0102030405060708 is stored as 08, 07 and
                // so on to 01; word 3, byte 7 fills index 31, the last.
                for (int byte = 0; byte < 8; ++byte, value >>= 8) {
                    bytes[word * 8 + byte] = static_cast<std::uint8_t>(value & 0xff);
                }
            }
        }
        return secret;
    };
}

std::string MovesText(const std::vector<rules::Move>& moves) {
    nlohmann::json array = nlohmann::json::array();
    for (const rules::Move& move : moves) {
        // A missing card or target is written as an empty string, so an entry keeps the four
        // elements that reading it back requires.
        array.push_back({move.player, static_cast<std::int32_t>(move.type),
                         move.card ? move.card->Code() : std::string(),
                         move.target ? move.target->Code() : std::string()});
    }
    return array.dump();
}

std::optional<std::vector<rules::Move>> MovesFromText(std::string_view text) {
    const nlohmann::json array = nlohmann::json::parse(text, nullptr, false);
    if (!array.is_array()) {
        return std::nullopt;
    }
    std::vector<rules::Move> moves;
    for (const nlohmann::json& entry : array) {
        // The size is tested before the elements are indexed, and their types before `get`, which
        // would throw on a mismatch. One bad entry rejects the whole list, never just itself.
        if (!entry.is_array() || entry.size() != 4 || !entry[0].is_number_integer() ||
            !entry[1].is_number_integer() || !entry[2].is_string() || !entry[3].is_string()) {
            return std::nullopt;
        }
        const auto parsed = rules::ParseMove(entry[0].get<int>(), entry[1].get<std::int32_t>(),
                                             entry[2].get<std::string>(), entry[3].get<std::string>());
        const auto* move = std::get_if<rules::Move>(&parsed);
        if (!move) {
            return std::nullopt;
        }
        moves.push_back(*move);
    }
    return moves;
}

std::uint64_t SystemRandom64() {
    EnsureSodium();
    std::uint64_t value = 0;
    randombytes_buf(&value, sizeof value);
    return value;
}

} // namespace cardroom::server::match
