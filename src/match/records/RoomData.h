#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>

namespace cardroom::match {

// One entry of the room catalogue.
struct RoomData {
    std::int32_t amount = 0;   // the stake taken from the player
    std::string currency;      // the stake's currency (carried, not interpreted)
    std::int32_t minLevel = 0; // the lowest player level that may play

    bool operator==(const RoomData&) const = default;

    CARDROOM_JSON(RoomData, CARDROOM_FIELD(amount), CARDROOM_FIELD(currency), CARDROOM_FIELD(minLevel))
};

} // namespace cardroom::match
