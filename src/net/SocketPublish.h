#pragma once

#include "engine/json/Json.h"
#include "net/WebsocketDataContainer.h"

#include <string>

namespace cardroom::net {

// The data of "#publish" as the JSON layer reads it (WebsocketConverter::ReadJsonLayer, and every publication
// the fast reading does not take): the channel and the publication, with `eventId` (the publication's integer
// "event") and `rawData` (the publication as JSON text, keys sorted). The frame's WebsocketMessage::publication
// views these. The fast reading makes none of this.
struct SocketPublish : WebsocketDataContainer {
    std::string channel;
    engine::json::Value data;
    int eventId = 0;
    std::string rawData;

    CARDROOM_JSON(SocketPublish, CARDROOM_FIELD(channel), CARDROOM_FIELD(data))
};

} // namespace cardroom::net
