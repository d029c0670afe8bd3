#pragma once

#include "net/bodies/BaseWebsocketReceiveBody.h"
#include "net/bodies/WelcomeRoomData.h"

#include <optional>

namespace cardroom::net {

// WelcomeUserCallback (14): the answer to the welcome message. With `data` the player is still seated in a
// running match (reconnect); without it he goes to the lobby.
struct WelcomeUserCallbackBody : BaseWebsocketReceiveBody {
    std::optional<WelcomeRoomData> data;

    // "Event: 14, JoinRoom: Id:r1, Type: small"
    std::string ToString() const override;

    CARDROOM_JSON(WelcomeUserCallbackBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(data))
};

} // namespace cardroom::net
