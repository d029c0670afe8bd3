#pragma once

#include "engine/json/Json.h"
#include "match/records/RoomData.h"

#include <optional>

namespace cardroom::net {

// The room catalogue, under capitalised keys; a missing key leaves its entry empty.
struct GetRoomsResponseBody {
    std::optional<match::RoomData> Small;
    std::optional<match::RoomData> Medium;
    std::optional<match::RoomData> Big;
    std::optional<match::RoomData> Bonus;

    CARDROOM_JSON(GetRoomsResponseBody, CARDROOM_FIELD(Small), CARDROOM_FIELD(Medium), CARDROOM_FIELD(Big),
                  CARDROOM_FIELD(Bonus))
};

} // namespace cardroom::net
