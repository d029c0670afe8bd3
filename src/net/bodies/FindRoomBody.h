#pragma once

#include "net/bodies/BaseWebsocketBody.h"
#include "net/bodies/ClientEventCodes.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "userChannel.findRoom" (1): asks the server for a seat at a table of the given type.
struct FindRoomBody : BaseWebsocketBody {
    static constexpr std::int32_t Code = CodeOf(ClientEvent::FindRoom);
    static constexpr const char* Name = "userChannel.findRoom";

    std::optional<std::string> userId;
    std::optional<std::string> roomType; // a table size in lower case, or "bonus"

    FindRoomBody();
    FindRoomBody(std::string userId, std::string roomType);

    engine::json::Ordered ToJsonObject() const override;

    CARDROOM_JSON(FindRoomBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(eventName),
                  CARDROOM_FIELD(userId), CARDROOM_FIELD(roomType))
};

} // namespace cardroom::net
