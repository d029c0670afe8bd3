#pragma once

#include "engine/json/Json.h"
#include "net/WebsocketMessage.h"

#include <string_view>

namespace cardroom::net {

// Decodes one SocketCluster frame text into a WebsocketMessage:
//   no "event": rid 1 is the handshake answer (IsAuthenticated, data SocketAuthentication), any other frame
//   an
//     acknowledgement (AckReceive, with its "error" when it has one);
//   "#publish" (data SocketPublish; the publication must be an object with an integer "event"),
//   "#removeAuthToken", "#setAuthToken" (data SocketSetToken), "listen"; any other name, or null: Event.
// A frame that is not a JSON object, or whose data does not fit, is a failure with the reason.
class WebsocketConverter {
public:
    static engine::json::Result<WebsocketMessage> ReadJson(std::string_view frameText);
    static bool CanConvert() { return true; }
};

} // namespace cardroom::net
