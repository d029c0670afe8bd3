/*
 * Holds a player's three balances, zero by default, with value comparison, a readable text and a
 * JSON mapping.
 */
#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>

namespace cardroom::net {

struct PlayerCurrency {
    std::int32_t crystal = 0;
    std::int32_t gold = 0;
    std::int32_t silver = 0;

    PlayerCurrency() = default;
    // The order is crystal, gold, silver; all three have the same type, so a swapped pair still
    // compiles. PlayerCurrency(5, 1000, 20) gives the text shown at ToString.
    PlayerCurrency(std::int32_t crystal, std::int32_t gold, std::int32_t silver)
        : crystal(crystal), gold(gold), silver(silver) {}
    PlayerCurrency(const PlayerCurrency&) = default;
    PlayerCurrency& operator=(const PlayerCurrency&) = default;

    // "Player Currency: Crystals: 5, Golds: 1000, Silver: 20"
    std::string ToString() const {
        return "Player Currency: Crystals: " + std::to_string(crystal) + ", Golds: " + std::to_string(gold) +
               ", Silver: " + std::to_string(silver);
    }

    bool operator==(const PlayerCurrency&) const = default;

    CARDROOM_JSON(PlayerCurrency, CARDROOM_FIELD(crystal), CARDROOM_FIELD(gold), CARDROOM_FIELD(silver))
};

} // namespace cardroom::net
