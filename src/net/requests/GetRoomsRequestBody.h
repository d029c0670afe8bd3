/*
 * Declares the catalogue request, whose fields are both optional.
 */
#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "config/getRooms": the room catalogue.
struct GetRoomsRequestBody {
    std::optional<std::string> uid;
    // Stays "dev" unless the caller assigns another zone.
    std::optional<std::string> zone = "dev";

    CARDROOM_JSON(GetRoomsRequestBody, CARDROOM_FIELD(uid), CARDROOM_FIELD(zone))
};

} // namespace cardroom::net
