#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cardroom::net {

// "rateUs": the rating the player gave.
struct RateUsRequestBody {
    std::optional<std::string> userId;
    std::int32_t state = 0;

    CARDROOM_JSON(RateUsRequestBody, CARDROOM_FIELD(userId), CARDROOM_FIELD(state))
};

} // namespace cardroom::net
