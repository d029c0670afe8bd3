/*
 * Carries the player's numbers as one flat object, where the sign-in answer nests the counts,
 * balances and level in types of their own. It has no win rate and no text form.
 */
#pragma once

#include "engine/json/Json.h"

#include <cstdint>

namespace cardroom::net {

// The player's statistics, currencies and level as the server holds them now.
struct UpdateUserResponseBody {
    std::int32_t outs = 0;
    std::int32_t loses = 0;
    std::int32_t wins = 0;
    // Arrives as a number of its own; nothing here ties it to the sum of the other counts.
    std::int32_t total = 0;
    std::int32_t draws = 0;
    std::int32_t gold = 0;
    std::int32_t silver = 0;
    std::int32_t crystal = 0;
    std::int32_t edge = 0;
    std::int32_t xp = 0;
    std::int32_t level = 0;
    std::int32_t star = 0; // not used

    CARDROOM_JSON(UpdateUserResponseBody, CARDROOM_FIELD(outs), CARDROOM_FIELD(loses), CARDROOM_FIELD(wins),
                  CARDROOM_FIELD(total), CARDROOM_FIELD(draws), CARDROOM_FIELD(gold), CARDROOM_FIELD(silver),
                  CARDROOM_FIELD(crystal), CARDROOM_FIELD(edge), CARDROOM_FIELD(xp), CARDROOM_FIELD(level),
                  CARDROOM_FIELD(star))
};

} // namespace cardroom::net
