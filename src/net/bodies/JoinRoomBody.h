#pragma once

#include "net/bodies/BaseWebsocketReceiveBody.h"

#include <string>

namespace cardroom::net {

// JoinRoom (2): the server seated the player in a room.
struct JoinRoomBody : BaseWebsocketReceiveBody {
    std::string roomId;
    std::string roomType;

    CARDROOM_JSON(JoinRoomBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(roomId),
                  CARDROOM_FIELD(roomType))
};

} // namespace cardroom::net
