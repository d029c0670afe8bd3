#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <optional>

namespace cardroom::match {

// The reward of a finished game. A silver or xp value that is absent, null, 0 or less is no such reward.
struct GameEndPrize {
    std::int32_t gold = 0;
    std::optional<std::int32_t> silver;
    std::optional<std::int32_t> xp;

    bool HasSilver() const { return silver && *silver > 0; }
    bool HasXp() const { return xp && *xp > 0; }

    bool operator==(const GameEndPrize&) const = default;

    CARDROOM_JSON(GameEndPrize, CARDROOM_FIELD(gold), CARDROOM_FIELD(silver), CARDROOM_FIELD(xp))
};

} // namespace cardroom::match
