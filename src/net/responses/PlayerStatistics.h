/*
 * Keeps a player's result counts with the win rate beside them; the rate is carried as its own
 * value, not computed from the counts here.
 */
#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <optional>

namespace cardroom::net {

struct PlayerStatistics {
    std::int32_t wins = 0;
    std::int32_t loses = 0;
    std::int32_t outs = 0;
    std::int32_t draws = 0;
    std::optional<float> winRate; // may be null

    bool operator==(const PlayerStatistics&) const = default;

    CARDROOM_JSON(PlayerStatistics, CARDROOM_FIELD(wins), CARDROOM_FIELD(loses), CARDROOM_FIELD(outs),
                  CARDROOM_FIELD(draws), CARDROOM_FIELD(winRate))
};

} // namespace cardroom::net
