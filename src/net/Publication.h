#pragma once

#include "net/bodies/BaseWebsocketReceiveBody.h"

#include <memory>
#include <string>
#include <string_view>

namespace cardroom::net {

// One publication as the socket hands it on: the integer "event" of its payload, its channel, and the
// payload, read from the frame without copies. It is a view of the frame's reading (the reading thread's
// frame buffer, or the payload's JSON text), valid only during the call that hands it on: whoever keeps
// something of it copies that part (the body is shared and may be kept).
struct Publication {
    int eventId = 0;
    std::string_view channel;
    // The body of a decoded code, read by the converter in its one pass over the frame (the fast reading);
    // none for a code that is not decoded and for a publication that came as text.
    std::shared_ptr<const BaseWebsocketReceiveBody> body;
    // Whether the payload is viewed in the frame as the fast reading walked it; payloadText then starts at
    // the payload's "{" and runs to the end of the frame (its end is looked for only when its text is asked
    // for). Otherwise payloadText is the payload's JSON text.
    bool inDocument = false;
    std::string_view payloadText;

    // A publication that came as text (read by the JSON layer, or handed on by a test).
    static Publication FromText(int eventId, std::string_view channel, std::string_view payloadText) {
        Publication publication;
        publication.eventId = eventId;
        publication.channel = channel;
        publication.payloadText = payloadText;
        return publication;
    }

    // The payload as JSON text, made on demand (compact, as the server wrote it) for what needs the text: the
    // log line of a payload that does not fit its body, the listeners of raw events, and the tests.
    std::string RawText() const;
};

} // namespace cardroom::net
