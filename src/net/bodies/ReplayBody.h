#pragma once

#include "net/bodies/BaseWebsocketBody.h"
#include "net/bodies/ClientEventCodes.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "userChannel.replay" (31): the player accepts the replay offer. The user id travels under the lower-case
// key "userid".
struct ReplayBody : BaseWebsocketBody {
    static constexpr std::int32_t Code = CodeOf(ClientEvent::Replay);
    static constexpr const char* Name = "userChannel.replay";

    std::optional<std::string> roomId;
    std::optional<std::string> userid;

    ReplayBody();
    ReplayBody(std::string roomId, std::string userid);

    engine::json::Ordered ToJsonObject() const override;

    CARDROOM_JSON(ReplayBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(eventName),
                  CARDROOM_FIELD(roomId), CARDROOM_FIELD(userid))
};

} // namespace cardroom::net
