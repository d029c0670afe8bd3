#pragma once

#include "engine/json/Json.h"
#include "net/WebsocketDataContainer.h"

#include <string>

namespace cardroom::net {

// The data of the handshake answer.
struct SocketAuthentication : WebsocketDataContainer {
    std::string id;
    int pingTimeout = 0; // milliseconds
    bool isAuthenticated = false;

    CARDROOM_JSON(SocketAuthentication, CARDROOM_FIELD(id), CARDROOM_FIELD(pingTimeout),
                  CARDROOM_FIELD(isAuthenticated))
};

} // namespace cardroom::net
