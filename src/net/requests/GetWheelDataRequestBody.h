#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "wheel/data": the wheel of fortune's sectors and whether a spin is available.
struct GetWheelDataRequestBody {
    std::optional<std::string> userId;

    CARDROOM_JSON(GetWheelDataRequestBody, CARDROOM_FIELD(userId))
};

} // namespace cardroom::net
