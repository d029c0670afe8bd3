#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "userUpdates": the player's current statistics, level and currencies.
struct UpdateUserRequestBody {
    std::optional<std::string> userId;
    std::optional<std::string> jwt; // the session token from the sign-in

    CARDROOM_JSON(UpdateUserRequestBody, CARDROOM_FIELD(userId), CARDROOM_FIELD(jwt))
};

} // namespace cardroom::net
