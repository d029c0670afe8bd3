#pragma once

#include "engine/json/Json.h"

#include <string>

namespace cardroom::net {

// The room a returning player is still seated in.
struct WelcomeRoomData {
    std::string joinRoom; // the room's id
    std::string roomType;

    // "Id:r1, Type: small"
    std::string ToString() const { return "Id:" + joinRoom + ", Type: " + roomType; }

    bool operator==(const WelcomeRoomData&) const = default;

    CARDROOM_JSON(WelcomeRoomData, CARDROOM_FIELD(joinRoom), CARDROOM_FIELD(roomType))
};

} // namespace cardroom::net
