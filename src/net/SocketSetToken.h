#pragma once

#include "engine/json/Json.h"
#include "net/WebsocketDataContainer.h"

#include <string>

namespace cardroom::net {

// The data of "#setAuthToken": the signed token to offer in the next handshake.
struct SocketSetToken : WebsocketDataContainer {
    std::string token;

    CARDROOM_JSON(SocketSetToken, CARDROOM_FIELD(token))
};

} // namespace cardroom::net
