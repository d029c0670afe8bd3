/*
 * Declares an outgoing message whose event code and name are constants, so that only the room and
 * user differ between instances.
 */
#pragma once

#include "net/bodies/BaseWebsocketBody.h"
#include "net/bodies/ClientEventCodes.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "userChannel.leaveUser" (27): the player leaves the room; the server answers with ForceLeaveUser.
struct LeaveUserBody : BaseWebsocketBody {
    // Taken from the shared table, so this body and the dispatching server cannot disagree.
    static constexpr std::int32_t Code = CodeOf(ClientEvent::LeaveUser);
    static constexpr const char* Name = "userChannel.leaveUser";

    std::optional<std::string> roomId;
    std::optional<std::string> userId;

    LeaveUserBody();
    LeaveUserBody(std::string roomId, std::string userId);

    engine::json::Ordered ToJsonObject() const override;

    // The inherited evnt and eventName are listed here again beside the body's own fields.
    CARDROOM_JSON(LeaveUserBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(eventName),
                  CARDROOM_FIELD(roomId), CARDROOM_FIELD(userId))
};

} // namespace cardroom::net
