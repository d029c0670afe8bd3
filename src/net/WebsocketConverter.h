#pragma once

#include "engine/json/Json.h"
#include "net/WebsocketMessage.h"

#include <string_view>

namespace cardroom::net {

// Decodes one SocketCluster frame text into a WebsocketMessage:
//   no "event": rid 1 is the handshake answer (IsAuthenticated, data SocketAuthentication), any other frame
//   an
//     acknowledgement (AckReceive, with its "error" when it has one);
//   "#publish" (the publication; it must be an object with an integer "event"), "#removeAuthToken",
//   "#setAuthToken" (data SocketSetToken), "listen"; any other name, or null: Event.
// A frame that is not a JSON object, or whose data does not fit, is a failure with the reason.
//
// Publications, nearly all of the traffic, are read in one pass over the frame's text (JsonScanner,
// RecordScanner): the message's `publication` then views the channel and the payload in the reading thread's
// frame buffer (valid until the thread reads its next frame; `data` stays null), and for a decoded code
// carries the body, read in that same pass straight into its record (a reused one when nobody holds it any
// longer). Every other frame, and whatever that pass does not take (other shapes, escapes, a body that does
// not fit), goes through the JSON layer (ReadJsonLayer), which keeps the same readings, refusals and messages.
class WebsocketConverter {
public:
    static engine::json::Result<WebsocketMessage> ReadJson(std::string_view frameText);
    // The reading through the JSON layer alone (a publication's data is then a SocketPublish, which the
    // message's `publication` views as text).
    static engine::json::Result<WebsocketMessage> ReadJsonLayer(std::string_view frameText);
    static bool CanConvert() { return true; }
};

} // namespace cardroom::net
