#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "wheel/rolled": the player spun the wheel.
struct WheelRolledRequestBody {
    std::optional<std::string> userId;

    CARDROOM_JSON(WheelRolledRequestBody, CARDROOM_FIELD(userId))
};

} // namespace cardroom::net
