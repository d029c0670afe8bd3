#pragma once

#include "match/records/ReconnectGameStateData.h"
#include "net/bodies/BaseWebsocketReceiveBody.h"

#include <optional>

namespace cardroom::net {

// ReconnectGameState (37): the whole table, after the welcome answer or "roomChannel.sayHelloReconnect".
struct ReconnectGameStateBody : BaseWebsocketReceiveBody {
    std::optional<match::ReconnectGameStateData> data;

    CARDROOM_JSON(ReconnectGameStateBody, CARDROOM_FIELD_KEY(evnt, "event"), CARDROOM_FIELD(data))
};

} // namespace cardroom::net
