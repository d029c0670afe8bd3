#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "checkLevelUp": level-ups the player has not been shown yet.
struct CheckLevelupRequestBody {
    std::optional<std::string> userId;

    CARDROOM_JSON(CheckLevelupRequestBody, CARDROOM_FIELD(userId))
};

} // namespace cardroom::net
