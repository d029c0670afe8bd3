#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cardroom::match {

// Present in a play when that play ended the round.
struct RoundEndData {
    std::string roomType;                    // a RoomType value
    bool gameEnded = false;                  // the whole game is over
    bool forceEnd = false;                   // carried, not used
    std::vector<std::int32_t> userPositions; // carried, not used
    std::string cases;                       // a RoundEndCase value: how the round ended
    std::string defender;                    // user id of the defender of the round that ended

    bool operator==(const RoundEndData&) const = default;

    CARDROOM_JSON(RoundEndData, CARDROOM_FIELD(roomType), CARDROOM_FIELD(gameEnded), CARDROOM_FIELD(forceEnd),
                  CARDROOM_FIELD(userPositions), CARDROOM_FIELD(cases), CARDROOM_FIELD(defender))
};

} // namespace cardroom::match
