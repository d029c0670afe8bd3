#pragma once

#include "engine/json/Json.h"
#include "net/WebsocketDataContainer.h"

#include <string>

namespace cardroom::net {

// The data of "#publish": the channel and the publication. The converter also fills `eventId` (the
// publication's integer "event") and `rawData` (the publication as JSON text, which every reader of the
// publication uses). `data` is filled only when the frame is read by the JSON layer alone
// (WebsocketConverter::ReadJsonLayer); the fast reading of publications leaves it null.
struct SocketPublish : WebsocketDataContainer {
    std::string channel;
    engine::json::Value data;
    int eventId = 0;
    std::string rawData;

    CARDROOM_JSON(SocketPublish, CARDROOM_FIELD(channel), CARDROOM_FIELD(data))
};

} // namespace cardroom::net
