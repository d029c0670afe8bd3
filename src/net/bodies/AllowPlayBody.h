#pragma once

#include "net/bodies/BaseWebsocketReceiveBody.h"

#include <cstdint>
#include <string>

namespace cardroom::net {

// AllowPlay (21): the server's answer to a room request; refused with `message` 1 when the player lacks gold.
struct AllowPlayBody : BaseWebsocketReceiveBody {
    bool allowPlay = false;
    std::string roomType;
    std::int32_t message = 0;

    // "AllowPlay: True, RoomType: small, Message: 0"
    std::string ToString() const override;

    CARDROOM_JSON(AllowPlayBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(allowPlay),
                  CARDROOM_FIELD(roomType), CARDROOM_FIELD(message))
};

} // namespace cardroom::net
